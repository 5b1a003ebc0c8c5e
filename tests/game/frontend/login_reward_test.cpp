// The daily reward: what each day of the cycle pays, the row it stores, and
// that a second start on the same day of the month offers nothing.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/core/clock.h"
#include "engine/gui/gui_layer.h"
#include "engine/scene/char_atlas_label.h"
#include "engine/gui/image_view.h"
#include "engine/scene/layer.h"
#include "game/frontend/login_reward.h"
#include "game/store/loaddata.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

// Drives the reward overlay through sGlobal::rewards, which holds the day on offer, or -1 once
// nothing is left to take. Two of the tests set that field by hand and open the overlay on a bare
// layer; the third lets start() work it out from the stored progress and the fixture's clock. What
// was paid is read back from sGlobal, and in the first test from the database rows as well.
class LoginRewardTest : public FrontendTest {
protected:
    LoginReward* openReward() {
        auto scene = engine::Scene::create();
        auto layer = engine::make<engine::Layer>();
        scene->addChild(layer);
        show([&] { return scene; });
        // The overlay is made only after show(), whose engine reset would drop any timers and
        // actions already running on it.
        LoginReward* reward = LoginReward::ShowReward(layer.get());
        frames(1);
        return reward;
    }

    // A start of the game: the stored progress loaded from the data folder.
    void start() {
        sGlobal::restoreInitialValues();
        std::snprintf(sGlobal::writepath, sizeof sGlobal::writepath, "%s/", dbdir.c_str());
        LoadProgress progress;
        loaddata(&progress);
    }

    static std::string light(LoginReward* reward, int day) {
        auto* image = dynamic_cast<engine::ImageView*>(
            engine::findWidgetIn(reward->gui(), "getlight" + std::to_string(day)));
        // "?" is no picture name, so a missing widget fails the caller's comparison instead of
        // being dereferenced.
        return image ? image->picture() : "?";
    }
};

TEST_F(LoginRewardTest, EachDayPaysItsReward) {
    openProgress();
    struct Case {
        int day;
        int money;
        int tool;
    };
    // tool is an index into buytoolnumber, with 0 for no tool: day 2 pays 200 coins and one piece
    // of tool 8.
    const Case cases[] = {{1, 1600, 0}, {2, 200, 8}, {4, 400, 11}, {7, 700, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        sGlobal::rewards = c.day;
        sGlobal::money = 50;
        int stock[20];
        // Earlier cases leave their tools behind, so each case compares with the stock just before
        // its own reward.
        std::copy(std::begin(sGlobal::buytoolnumber), std::end(sGlobal::buytoolnumber), stock);
        LoginReward* reward = openReward();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(light(reward, c.day), "reward2.png");
        // Day 1 has no earlier day whose light could show as taken.
        if (c.day > 1) {
            EXPECT_EQ(light(reward, c.day - 1), "reward4.png");
        }
        EXPECT_EQ(light(reward, 8), c.day == 8 ? "reward2.png" : "reward3.png");
        ASSERT_TRUE(press("getbt"));
        EXPECT_FALSE(press("getbt")) << "taken once";
        EXPECT_EQ(sGlobal::money, 50 + c.money);
        for (int t = 1; t <= 11; ++t) EXPECT_EQ(sGlobal::buytoolnumber[t], stock[t] + (t == c.tool)) << "tool " << t;
        EXPECT_EQ(sGlobal::rewards, -1);
        EXPECT_EQ(cellOf("select times from tovelloginreward where rewardid='888'"), std::to_string(c.day));
        EXPECT_EQ(cellOf("select describe from tovelextend where extendid='100'"), std::to_string(50 + c.money));
        // At 60 frames a second this is about 1.67 s, just past the overlay's life.
        frames(100);
        EXPECT_EQ(showingScreenOverlay(), "") << "the overlay goes after 1.5 s";
    }
}

// Day 8 pays 10 to 1000 coins in tens and shows the number of tens.
TEST_F(LoginRewardTest, DayEightPaysARandomNumberOfTens) {
    for (int round = 0; round < 5; ++round) {
        sGlobal::rewards = 8;
        sGlobal::money = 0;
        LoginReward* reward = openReward();
        ASSERT_NE(reward, nullptr);
        frames(round * 7); // another clock reading seeds another draw
        reward->takeReward();
        EXPECT_EQ(sGlobal::money % 10, 0);
        EXPECT_GE(sGlobal::money, 10);
        EXPECT_LE(sGlobal::money, 1000);
        bool shown = false;
        // A draw of 340 coins has to read ";34".
        for (const auto& c : reward->children())
            if (auto* label = dynamic_cast<engine::CharAtlasLabel*>(c.get()))
                shown = label->string() == ";" + std::to_string(sGlobal::money / 10);
        EXPECT_TRUE(shown) << "the tens are shown";
    }
}

TEST_F(LoginRewardTest, TwoStartsOnTheSameDayOfferItOnce) {
    char pattern[] = "/tmp/tovel-reward-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern is a writable array and dbdir is copied
    // from it afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dbdir = pattern;
    ASSERT_TRUE(startsqlthread());
    // Day 400 at 09:00 UTC; the later advances reach 19:00 and then 01:00 on day 401, so the next
    // reward is due after only 16 hours, by date and not by elapsed time.
    clock_->set({static_cast<int64_t>(86400) * 400 + 9 * 3600, 0}); // a morning
    start();
    ASSERT_EQ(sGlobal::rewards, 1) << "the first start ever";
    LoginReward* reward = openReward();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(press("getbt"));
    EXPECT_EQ(sGlobal::money, 1600);
    closedb();
    clock_->advance(10 * 3600); // the evening of the same day
    start();
    EXPECT_EQ(sGlobal::rewards, -1);
    EXPECT_EQ(sGlobal::money, 1600);
    closedb();
    clock_->advance(6 * 3600); // the next day
    start();
    EXPECT_EQ(sGlobal::rewards, 2);
}

} // namespace
