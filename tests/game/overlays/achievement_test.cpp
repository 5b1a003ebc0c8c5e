// The achievements overlay (rows, claimable rows at the top, claims stored
// in the progress database, closing), the all-achievements check and the
// banners a level shows for the tiers reached.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/button.h"
#include "engine/gui/loading_bar.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/text_label.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/overlays/game_achievement.h"
#include "game/overlays/overlay_report.h"
#include "game/store/achievements.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

// Drives the achievements overlay through its list, touch input and database writes, then checks
// the level scene's all-achievements answer and its banner queue. A family's counter is one int
// holding progress in the low bits and reward flags in the top bits, so tests set up a situation
// by writing the counter before open() builds the rows from it. Claims are checked in turn on the
// money, the counter, the button and the stored rows. Since the counters are globals, a claim made
// in one opening is still there for the next open().
constexpr int kBit31 = static_cast<int>(0x80000000u);
// The flags run down from the sign bit in tier order: bit 31 for a family's first tier, bit 30 for
// the second, bit 28 for the fourth. With bit 31 set the int is negative: 50 | kBit31 is
// -2147483598, so progress has to be read without the flags.
constexpr int kBit30 = 1 << 30;
constexpr int kBit28 = 1 << 28;

class AchievementTest : public OverlayTest {
protected:
    // Opens the overlay on a plain layer of a new running scene, with the
    // game's own layout and pictures (the built asset pack).
    GameAchievement* open() {
        // ShowAchievement returns null while an overlay is showing. The reset clears the previous
        // scene, which lets a test call open() again without closing first; pointers from the
        // earlier opening must not be used afterwards.
        engine::director().reset();
        engine::files().setAssetRoot(TOVEL_ASSET_DIR);
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        scene->addChild(layer);
        engine::director().runWithScene(scene);
        GameAchievement* a = GameAchievement::ShowAchievement(layer.get(), [this] { ++closedCalls; });
        frames(1);
        return a;
    }

    static engine::Button* button(GameAchievement* a, const std::string& name) {
        return dynamic_cast<engine::Button*>(engine::findWidgetIn(a->gui(), name));
    }

    static std::string percentText(GameAchievement* a, const std::string& family, int row) {
        auto* l = dynamic_cast<engine::TextLabel*>(engine::findWidgetIn(a->gui(), family + "percent" + std::to_string(row)));
        // A missing label gives a text that matches no percentage, so the comparison fails
        // readably instead of dereferencing null.
        return l ? l->text() : "(none)";
    }

    static bool claimable(engine::Button* b) { return b && b->isBright() && b->isTouchEnabled(); }
    // A row still short of its threshold is neither bright nor touchable either, so the disabled
    // picture is what tells a taken reward from an unreached one.
    static bool shownTaken(engine::Button* b) {
        return b && !b->isBright() && !b->isTouchEnabled() && b->disabledPicture() == "tovelachievement_1/bt2.png";
    }

    // Every row's button, top of the list first.
    static std::vector<engine::Button*> buttonsTopDown(GameAchievement* a) {
        std::vector<engine::Button*> all;
        for (const AchievementRow& r : GameAchievement::kRows)
            if (auto* b = button(a, std::string(r.family) + "bt" + std::to_string(r.row))) all.push_back(b);
        // y grows upwards, so the larger y comes first. The sort is stable: buttons at equal
        // height would keep their kRows order.
        std::stable_sort(all.begin(), all.end(), [](auto* p, auto* q) { return p->position().y > q->position().y; });
        return all;
    }

    // Counts runs of the close callback. The test framework builds a new fixture for each test, so
    // it starts at 0 there, but a second open() within a test does not reset it.
    int closedCalls = 0;
};

TEST_F(AchievementTest, RowsShowProgressTakenTiersAndClaimableTiersFirst) {
    // keys: progress 50 with the first tier's reward taken (bit 31).
    sGlobal::keys = 50 | kBit31;
    // Progress beyond the threshold still reads 100%: 250 against the 200 row must not show 125%.
    sGlobal::hidebeds = 250;        // above both thresholds
    sGlobal::luremaidservants = 20; // the 20-tier's row carries the number 50
    GameAchievement* a = open();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->gui(), nullptr);

    struct Row {
        const char* family;
        int row;
        const char* percent;
        // Dim means the threshold is not reached, Claimable reached but unpaid, Taken paid. For a
        // Dim row both claimable() and shownTaken() must be false.
        enum { Dim, Claimable, Taken } look;
    };
    // The row number names the widgets and is not always the threshold. Row 270 of keys needs 180,
    // so 50 keys give 50 * 100 / 180 = 27.7, shown as 27%. Row 50 of luremaidservants needs 20 and
    // is therefore full here.
    const Row rows[] = {
        {"keys", 1, "100%", Row::Taken},           {"keys", 50, "100%", Row::Claimable},
        {"keys", 100, "50%", Row::Dim},            {"keys", 270, "27%", Row::Dim},
        {"hidebeds", 1, "100%", Row::Claimable},   {"hidebeds", 200, "100%", Row::Claimable},
        {"luremaidservants", 1, "100%", Row::Claimable}, {"luremaidservants", 50, "100%", Row::Claimable},
        {"ruinnum", 1, "0%", Row::Dim},
    };
    for (const Row& r : rows) {
        std::string name = std::string(r.family) + "bt" + std::to_string(r.row);
        SCOPED_TRACE(name);
        engine::Button* b = button(a, name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(percentText(a, r.family, r.row), r.percent);
        auto* bar = dynamic_cast<engine::LoadingBar*>(engine::findWidgetIn(a->gui(), std::string(r.family) + "process" + std::to_string(r.row)));
        ASSERT_NE(bar, nullptr);
        // The bar may hold a fraction, so it is cut to a whole number before being compared with
        // the label's text.
        EXPECT_EQ(std::to_string(static_cast<int>(bar->percent())) + "%", r.percent);
        EXPECT_EQ(claimable(b), r.look == Row::Claimable);
        EXPECT_EQ(shownTaken(b), r.look == Row::Taken);
        // A name resolves to a point to press only when its button is claimable, so scripts cannot
        // press dim or taken rows.
        EXPECT_EQ(overlayButtonPoint(name).has_value(), r.look == Row::Claimable);
    }
    // Tags are achievement numbers and pressButton() takes them, so a changed tag would claim a
    // different tier.
    EXPECT_EQ(button(a, "keysbt270")->tag(), 23);
    EXPECT_EQ(button(a, "luremaidservantsbt50")->tag(), 17);

    // The five claimable rows hold the five top places, in row order; every
    // button and bar stands in one column.
    std::vector<engine::Button*> top = buttonsTopDown(a);
    // The list holds 31 rows whatever their state; moving claimable ones up must neither drop nor
    // duplicate any.
    ASSERT_EQ(top.size(), 31u);
    const char* expected[] = {"luremaidservantsbt1", "luremaidservantsbt50", "hidebedsbt1", "hidebedsbt200", "keysbt50"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(top[i]->name(), expected[i]) << "place " << i + 1;
    for (auto* b : top) EXPECT_EQ(b->position().x, top[0]->position().x) << b->name();
    EXPECT_EQ(GameAchievement::ClaimableCount(), 5) << "the badge counts the bright buttons";
    // A row's widgets move together: the claimable keys row's bar sits by its button.
    engine::Widget* bar = engine::findWidgetIn(a->gui(), "keysprocess50");
    // The bar's place is 16 below its button. Had only the button been moved to the top, this
    // distance would be wrong.
    EXPECT_NEAR(bar->position().y, button(a, "keysbt50")->position().y - 16, 0.01f);

    EXPECT_EQ(showingOverlay().which, "achievement");
}

TEST_F(AchievementTest, AClaimableFirstRowKeepsTheFirstPlace) {
    sGlobal::hitclowns = 1;
    sGlobal::dizzinessnum = 1;
    // The counter is adsorbnum but its widgets are named adsorb, without the suffix. A value of 50
    // reaches both of its rows.
    sGlobal::adsorbnum = 50;
    GameAchievement* a = open();
    std::vector<engine::Button*> top = buttonsTopDown(a);
    ASSERT_EQ(top.size(), 31u);
    const char* expected[] = {"hitclownsbt1", "dizzinessnumbt1", "adsorbbt1", "adsorbbt50"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(top[i]->name(), expected[i]) << "place " << i + 1;
    // The other 27 places must hold no claimable row, otherwise one was left behind in the list.
    for (int i = 4; i < 31; ++i) EXPECT_FALSE(claimable(top[i])) << top[i]->name();
    // Scrolled out of the list, a claimable row cannot be pressed by name.
    EXPECT_TRUE(overlayButtonPoint("hitclownsbt1").has_value());
    dynamic_cast<engine::ScrollView*>(engine::findWidgetIn(a->gui(), "achievementscroll"))->jumpToBottom();
    EXPECT_FALSE(overlayButtonPoint("hitclownsbt1").has_value());
}

TEST_F(AchievementTest, ClaimsPayStoreTheWholeFamilyAndShowTakenOnTheNextOpening) {
    openProgress();
    struct Case {
        const char* what;
        int* counter;
        int start;
        const char* family;
        const char* pressed; // button name
        int reward;
        int value;             // the family's value after the claim
        const char* stillOpen; // a row of the family that stays claimable
    };
    // The first case has three tiers already paid and adds the fourth flag, giving -268435276 as a
    // signed int. The second claims the second tier before the first: 20 becomes 1073741844 and
    // bit 31 stays clear, so row 1 can still be claimed.
    const Case cases[] = {
        {"tier 23 (180 keys, row 270)", &sGlobal::keys, 180 | kBit31 | kBit30 | (1 << 29), "keys", "keysbt270", 270,
         180 | kBit31 | kBit30 | (1 << 29) | kBit28, nullptr},
        {"tier 17 (20 lures, row 50)", &sGlobal::luremaidservants, 20, "luremaidservants", "luremaidservantsbt50", 50,
         20 | kBit30, "luremaidservantsbt1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *c.counter = c.start;
        // Reset for each case so the expected totals stand alone: 1270 after the first, 1050 after
        // the second.
        sGlobal::money = 1000;
        GameAchievement* a = open();
        ASSERT_NE(button(a, c.pressed), nullptr);
        // Pressed the way a tap script presses it.
        std::optional<engine::Vec2> at = overlayButtonPoint(c.pressed);
        ASSERT_TRUE(at.has_value());
        engine::director().input().touchBegan(3, at->x, at->y);
        frames(1);
        engine::director().input().touchEnded(3, at->x, at->y);
        frames(1);
        EXPECT_EQ(sGlobal::money, 1000 + c.reward);
        EXPECT_EQ(*c.counter, c.value);
        EXPECT_TRUE(shownTaken(button(a, c.pressed)));
        // Calls the handler directly, past the disabled touch, so the flag in the counter has to
        // stop a second payment.
        a->pressButton(button(a, c.pressed)->tag());
        EXPECT_EQ(sGlobal::money, 1000 + c.reward) << "a tier is paid once";
        std::string family = c.family;
        // The value is stored as signed decimal text. Both counts cover the family's name prefix,
        // so they agree only if no row kept the old value.
        EXPECT_EQ(cellOf("select count(*) from tovelachievement where achievementname like '" + family +
                         "%' and processnum='" + std::to_string(c.value) + "'"),
                  cellOf("select count(*) from tovelachievement where achievementname like '" + family + "%'"))
            << "every row of the family holds the new value";
        EXPECT_EQ(cellOf("select describe from tovelextend where extendid='100'"), std::to_string(1000 + c.reward));
        a = open();
        EXPECT_TRUE(shownTaken(button(a, c.pressed))) << "taken on the next opening";
        if (c.stillOpen) {
            EXPECT_TRUE(claimable(button(a, c.stillOpen)));
        }
    }
}

TEST_F(AchievementTest, CloseRunsTheCallbackAndRemovesTheOverlay) {
    GameAchievement* a = open();
    ASSERT_NE(a, nullptr);
    // The refusal is tested on the same parent while the first overlay is open; the original must
    // survive it, as the close below still uses it.
    EXPECT_EQ(GameAchievement::ShowAchievement(a->parent()), nullptr) << "one at a time";
    ASSERT_TRUE(overlayButtonPoint("close").has_value());
    tapWidget(a->gui(), "close");
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(showingOverlay().which, "");
}

TEST_F(AchievementTest, TheArrowAndSliderFollowTheScroll) {
    GameAchievement* a = open();
    auto* list = dynamic_cast<engine::ScrollView*>(engine::findWidgetIn(a->gui(), "achievementscroll"));
    ASSERT_NE(list, nullptr);
    struct Case {
        bool bottom;
        int progress;
        float arrowY;
        bool flipped;
    };
    for (const Case c : {Case{true, 100, 220, true}, Case{false, 0, 350, false}}) {
        if (c.bottom) list->jumpToBottom();
        else list->jumpToTop();
        frames(1);
        EXPECT_EQ(a->scrollProgress(), c.progress);
        EXPECT_TRUE(a->arrow()->isVisible());
        EXPECT_EQ(a->arrow()->position().y, c.arrowY);
        EXPECT_EQ(a->arrow()->isFlipY(), c.flipped);
    }
    // Half of the lowest offset puts the list between its two ends, where neither arrow position
    // applies.
    list->setContentOffset({0, list->minOffset().y / 2});
    frames(1);
    EXPECT_FALSE(a->arrow()->isVisible()) << "hidden in the middle of the list";
}

// Every family at its all-achievements count, with reward flags set.
void reachEverything() {
    for (int* c : {&sGlobal::hitcooks, &sGlobal::hitclowns, &sGlobal::dizzinessnum, &sGlobal::accshoenum,
                   &sGlobal::hidebodynum, &sGlobal::revivenum})
        *c = 100 | kBit31 | kBit30;
    sGlobal::controlcooks = 20 | kBit31;
    for (int* c : {&sGlobal::controlclowns, &sGlobal::lurebutchers, &sGlobal::frozennum, &sGlobal::eyenum,
                   &sGlobal::passwithouttools, &sGlobal::adsorbnum})
        *c = 50 | kBit31;
    sGlobal::luremaidservants = 20 | kBit30;
    sGlobal::hidebeds = 200 | kBit31;
    // The flags make this -1879048012, so comparing the raw int with 180 would wrongly report the
    // family as short.
    sGlobal::keys = 180 | kBit31 | kBit28;
    sGlobal::successwithchallenges = 90;
    sGlobal::findthingnum = 25 | kBit31;
    for (int* c : {&sGlobal::passnum, &sGlobal::jointwonum, &sGlobal::jointhreenum, &sGlobal::joinfournum,
                   &sGlobal::joinfivenum, &sGlobal::joinsixnum})
        *c = 1 | kBit31;
}

TEST_F(AchievementTest, SuccessAllAnswersTrueOncePerInstallation) {
    openProgress();
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    reachEverything();
    // One key below the needed 180 while the other families stay complete, so this family alone
    // decides the answer.
    sGlobal::keys = 179 | kBit31;
    EXPECT_FALSE(scene->SuccessAll()) << "one family short";
    sGlobal::keys = 180 | kBit31 | kBit28;
    EXPECT_TRUE(scene->SuccessAll()) << "reward flags do not count against it";
    EXPECT_EQ(scene->achievementqueue, std::vector<int>{40});
    EXPECT_EQ(cellOf("select processnum from tovelachievement where achievementname='successwithall1'"), "1");
    EXPECT_FALSE(scene->SuccessAll());
    // The next start loads the stored value: still answered.
    sGlobal::successwithall = std::stoi(cellOf("select processnum from tovelachievement where achievementname='successwithall1'"));
    EXPECT_FALSE(scene->SuccessAll());
    EXPECT_EQ(scene->achievementqueue, std::vector<int>{40});
    EXPECT_TRUE(isCanWin(sGlobal::successwithall, "successwithall", 1)) << "its reward waits to be claimed";
}

TEST_F(AchievementTest, ALevelShowsQueuedBannersInOrder) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    sGlobal::achievementarr[40] = "every achievement";
    sGlobal::achievementarr[23] = "180 keys";
    sGlobal::achievementarr[9] = "a dizzy guard";
    // The numbers descend on purpose of the check: showing banners sorted by number would give 9,
    // 23, 40 and fail.
    scene->achievementqueue = {40, 23, 9};
    std::vector<std::string> shown;
    std::vector<int> at;
    // Twelve seconds of frames at most. Gaps above 3500 ms put the third banner more than 7
    // seconds after the first, which fits, and the loop ends early once three are seen.
    for (int f = 0; f < 60 * 12 && shown.size() < 3; ++f) {
        frames(1);
        for (const auto& child : scene->children()) {
            auto* banner = dynamic_cast<engine::Sprite*>(child.get());
            // A banner is recognised by its shape: a sprite at z-order 100 whose first child is a
            // label. It stays up for many frames, so a text is recorded only at its first
            // sighting.
            if (!banner || banner->zOrder() != 100 || banner->children().empty()) continue;
            auto* text = dynamic_cast<engine::Label*>(banner->children().front().get());
            if (text && (shown.empty() || shown.back() != text->string()) &&
                std::find(shown.begin(), shown.end(), text->string()) == shown.end()) {
                shown.push_back(text->string());
                at.push_back(clocktimeGetTime());
            }
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"every achievement", "180 keys", "a dizzy guard"}));
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 3500);
}

} // namespace
