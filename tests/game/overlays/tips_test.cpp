// Tips and tutorials over a running level: the picture tips and the book,
// the forced steps, the free gift, and the flags each stores when it shows.
#include <deque>
#include <functional>

#include "engine/core/random.h"
#include "engine/scene/menu_item.h"
#include "game/overlays/game_tip.h"
#include "game/overlays/overlay_report.h"
#include "game/level/tool_table.h"
#include "game/shell/tool_type.h"
#include "game/store/settings_keys.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

// Hands out the numbers it was given (the gift's draws), then zeros.
class ScriptedRandom : public engine::Random {
public:
    explicit ScriptedRandom(std::deque<long> values) : values_(std::move(values)) {}
    // Ignored, so that reseeding cannot disturb the scripted order.
    void seed(long) override {}
    long next() override {
        // Once the script is used up each draw is 0, so code that draws more often than expected
        // still gets a number.
        if (values_.empty()) return 0;
        long v = values_.front();
        values_.pop_front();
        return v;
    }
    double nextDouble() override { return 0; }

private:
    std::deque<long> values_;
};

// Helpers for finding an open tip, a menu item or a tool's entry, and for counting stored
// statements. The finders return null when there is nothing to find, and the pointers they hand
// out own nothing.
class TipsTest : public OverlayTest {
protected:
    GameTip* tip(GameScene* scene) const {
        for (const auto& child : scene->children())
            if (auto* t = dynamic_cast<GameTip*>(child.get())) return t;
        return nullptr;
    }
    // The menu item called `name` under `root`.
    static engine::MenuItem* item(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        // Name and type must both fit. A plain node of that name is not returned, but its children
        // are still searched.
        if (auto* m = dynamic_cast<engine::MenuItem*>(root); m && root->name() == name) return m;
        for (const auto& c : root->children())
            if (auto* m = item(c.get(), name)) return m;
        return nullptr;
    }
    // The level releases its objects while its scene still exists; only then is the director reset
    // and are the lists emptied.
    void endLevel() {
        if (GameScene::pGame) GameScene::pGame->ReleaseAll();
        engine::director().reset();
        clearLists();
    }
    // Counts the statements that contain the text, once each. Compare two readings, since loading
    // a level may already have written some.
    static long written(const std::string& part) {
        long n = 0;
        for (const auto& s : statements()) n += s.find(part) != std::string::npos;
        return n;
    }
    static ToolNode* entryOf(GameScene* scene, int tool) {
        for (const auto& n : scene->toolnodes)
            if (n->toolid == tool) return n.get();
        return nullptr;
    }
};

TEST_F(TipsTest, TheMoveTipClosesOntoTheWalkingTipThenResumesTheLevel) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    frames(2);
    GameTip* move = GameTip::ShowTip(scene, GameTip::kMoveTip);
    ASSERT_NE(move, nullptr);
    // The second close takes the tip out of the scene; this reference keeps it alive while its own
    // button is still being handled.
    engine::RefPtr<GameTip> keep(move);
    EXPECT_EQ(move->pictureName(), "tip/8.png");
    float elapsed = scene->elapsed;
    frames(3);
    EXPECT_EQ(scene->elapsed, elapsed) << "frozen under the tip";
    // The first close only changes the picture: the move tip turns into page 1, and the level
    // stays frozen under the same overlay.
    move->pressButton(GameTip::kClose);
    EXPECT_EQ(tip(scene), move) << "the first close keeps the overlay";
    EXPECT_EQ(move->page(), 1);
    EXPECT_EQ(move->pictureName(), "tip/1.png");
    move->pressButton(GameTip::kClose);
    EXPECT_EQ(tip(scene), nullptr);
    frames(3);
    EXPECT_GT(scene->elapsed, elapsed) << "the level runs again";
}

TEST_F(TipsTest, TheBookWrapsBothWaysAndASinglePictureHasNoArrows) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    GameTip* book = GameTip::ShowTip(scene, 0);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->page(), 8) << "the book opens on its last page";
    // The pages run from 1 to 8 in a ring: next from 8 gives 1, previous from 1 gives 8, then 7,
    // and next leads back to 8.
    struct Step {
        int button, page;
    } steps[] = {{GameTip::kNext, 1}, {GameTip::kPrevious, 8}, {GameTip::kPrevious, 7}, {GameTip::kNext, 8}};
    for (const Step& s : steps) {
        book->pressButton(s.button);
        EXPECT_EQ(book->page(), s.page);
        EXPECT_EQ(book->pictureName(), "tip/" + std::to_string(s.page) + ".png");
    }
    book->pressButton(GameTip::kClose);

    GameTip* single = GameTip::ShowTip(scene, 3);
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(item(single, "next")->isVisible());
    EXPECT_FALSE(item(single, "previous")->isVisible());
    // The arrows are hidden, so the button is pressed directly to show that the page holds even
    // then.
    single->pressButton(GameTip::kNext);
    EXPECT_EQ(single->page(), 3) << "no pages to turn";
}

TEST_F(TipsTest, TheGiftOffersTwoDifferentToolsAndTakingItShowsBothCountsAtOnce) {
    // The second draw repeats the first twice before it differs.
    engine::setRandom(std::make_shared<ScriptedRandom>(std::deque<long>{6, 2, 10, 3}));
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    sGlobal::cursceneid = 4;
    // Stocks are indexed by tool type, not by the number drawn, so both draws go through
    // getToolType. The script's 6, 2 and 10 all leave 2 when divided by 4, and its 3 is the first
    // to differ.
    int before[2] = {sGlobal::buytoolnumber[getToolType(2)], sGlobal::buytoolnumber[getToolType(3)]};
    sGlobal::isShowNewTip = true;
    scene->ShowNewTip(0);
    OverlayReport gift = showingOverlay();
    ASSERT_EQ(gift.which, "gift");
    EXPECT_EQ(gift.gift[0], getToolType(2));
    EXPECT_EQ(gift.gift[1], getToolType(3));
    EXPECT_FALSE(levelSawTap(300, 300)) << "the pop-up takes the taps";

    engine::MenuItem* take = item(scene->overlay4, "free");
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->tag(), 102);
    long stored = written("tovelextend");
    int counts[2];
    // A tool the level does not carry yet counts as 0. Taking the gift must then add an entry for
    // it, with a count of 1.
    for (int i = 0; i < 2; ++i) counts[i] = entryOf(scene, gift.gift[i]) ? entryOf(scene, gift.gift[i])->count : 0;
    // The click goes straight to the level's menu handler, which receives the item itself with its
    // tag.
    scene->keyMenuClicked(take);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sGlobal::buytoolnumber[gift.gift[i]], before[i] + 1);
        ASSERT_NE(entryOf(scene, gift.gift[i]), nullptr);
        EXPECT_EQ(entryOf(scene, gift.gift[i])->count, counts[i] + 1) << "in the running level too";
    }
    EXPECT_FALSE(sGlobal::isShowNewTip);
    EXPECT_EQ(showingOverlay().which, "");
    EXPECT_GT(written("tovelextend"), stored) << "the stocks are stored";
}

// A level torn down while its gift is open takes the gift's wait with it:
// the next level's tips do not wait for a pop-up that is gone.
TEST_F(TipsTest, LeavingALevelWithTheGiftOpenLetsTheNextLevelsTipsShow) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    sGlobal::isShowNewTip = true;
    scene->ShowNewTip(0);
    // The gift is never taken here, so the teardown alone has to clear the flag.
    scene->ReleaseAll();
    EXPECT_FALSE(sGlobal::isShowNewTip);
}

TEST_F(TipsTest, AFlagIsStoredOnlyWhereItsTipShows) {
    // `stored` is a function so that the flag is read after the frame has run, not when the table
    // is built.
    struct Case {
        const char* what;
        int level;
        bool tooltip;
        std::function<bool()> stored;
        const char* shows; // the overlay that then shows, "" for none
    } cases[] = {
        {"the level-1 gift", 1, false, [] { return sGlobal::newget1 == 1; }, "gift"},
        {"the guards tip of level 2", 2, false, [] { return sGlobal::isTip3; }, "gift"},
        {"the pick-up tip on level 3", 3, true, [] { return sGlobal::isTip6; }, "tip"},
        {"the pick-up tip elsewhere", 1, true, [] { return sGlobal::isTip6; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* scene = play(1);
        ASSERT_NE(scene, nullptr);
        // Each case runs on level 1's map. The flags are reset after loading, and the level number
        // is changed below, before the frame that looks for a tip.
        unseenLevelTips();
        sGlobal::bTip[8] = true; // no bed step
        // Marks the later gifts as given, so that none of them covers the tip under test; the
        // level 2 case puts its own back.
        sGlobal::newget2 = sGlobal::newget3 = 1;
        if (c.level == 2) sGlobal::newget2 = 0; // the gift first, the tip after it
        sGlobal::level = c.level;
        scene->tooltip = c.tooltip ? 1 : 0;
        // The last case also runs as level 1, where a gift still to be given would show instead of
        // nothing.
        if (std::string(c.what) != "the level-1 gift") sGlobal::newget1 = 1;
        frames(1);
        EXPECT_EQ(showingOverlay().which, c.shows);
        // On level 2 the gift is what shows, so the flag of the tip behind it must stay unset.
        // Elsewhere the flag is set exactly when an overlay appears.
        if (c.level == 2) EXPECT_FALSE(c.stored()) << "the tip waits for the gift";
        else EXPECT_EQ(c.stored(), std::string(c.shows) != "");
        endLevel();
    }
}

} // namespace
