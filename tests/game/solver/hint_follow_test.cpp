// The hint with the level solver on shipped level 1: asking changes neither
// the level nor the progress, and following hints wins: from a few
// mid-level states, a player who asks for a hint, waits as the hint says,
// taps where its hand points and lets the hero stop, again and again, wins
// the level. The
// searches run in the hint's sealed copy with the level solver, with a
// budget and deadline far above the game's 1.5 s / 2 s, so the verdict
// does not hang on the machine's speed (sanitizer builds run several times
// slower).
#include "engine/core/task_queue.h"
#include "engine/services/settings.h"
#include "game/actors/hero.h"
#include "game/level/level_snapshot.h"
#include "game/overlays/hint_layer.h"
#include "game/overlays/hint_search.h"
#include "game/solver/hint_solver.h"
#include "tests/game/overlays/shipped_level_fixture.h"

namespace {

class HintFollowTest : public ShippedLevelTest {
protected:
    void SetUp() override {
        ShippedLevelTest::SetUp();
        installHintSolver();
        setHintLimits(30, 90000);
    }
    void TearDown() override {
        setHintLimits(0, 0);
        ShippedLevelTest::TearDown();
    }
    // Asks for a hint as the pause's button does and waits for its answer;
    // the hand showing, or null (no win found).
    HintLayer* askForHint() {
        if (!HintLayer::ShowHint(GameScene::pGame)) return nullptr;
        frames(1); // the copy is made
        engine::mainQueue().waitForBackgroundWork();
        frames(1); // the answer
        return HintLayer::showing();
    }
};

TEST_F(HintFollowTest, AskingChangesNeitherTheLevelNorTheProgress) {
    openProgress();
    const std::string settingsPath = dbdir + "/settings.ini";
    engine::setSettings(std::make_shared<engine::SettingsStore>(settingsPath));
    engine::settings().setInt("tili", 4);
    ASSERT_TRUE(engine::settings().flush());
    sGlobal::buytoolnumber[1] = 2;
    GameScene* scene = runLevel(TOVEL_ASSET_DIR, 1);
    ASSERT_NE(scene, nullptr);
    frames(2);
    tap(81, 104); // onto the bed, through piece 1
    ASSERT_TRUE(runUntilStill());
    ASSERT_TRUE(drain_sql(5000));
    const LevelSnapshot before = takeLevelSnapshot();
    const std::string db = fileBytes(dbdir + "/tovel.db"), settings = fileBytes(settingsPath);
    std::vector<int> stock(std::begin(sGlobal::buytoolnumber), std::end(sGlobal::buytoolnumber));

    // The search alone, without a frame of the level: whatever changes, the
    // search did. Its copy plays the level to wins, with their writes.
    HintAnswer got;
    ASSERT_TRUE(startHintSearch(nullptr, [&](const HintAnswer& a) { got = a; }));
    engine::mainQueue().drain();
    engine::mainQueue().waitForBackgroundWork();
    engine::mainQueue().drain();
    EXPECT_TRUE(got.found);
    EXPECT_FALSE(got.action.empty());

    EXPECT_EQ(firstDifference(before, takeLevelSnapshot()), "");
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(fileBytes(dbdir + "/tovel.db"), db);
    EXPECT_EQ(fileBytes(settingsPath), settings);
    EXPECT_EQ(std::vector<int>(std::begin(sGlobal::buytoolnumber), std::end(sGlobal::buytoolnumber)), stock);
}

TEST_F(HintFollowTest, FollowingHintsFromMidLevelStatesWins) {
    // Level 1 (its tips seen): left onto the bed, out of it to the right
    // through pieces 2 and 3, back to the door. Hints take over after 0, 1
    // and 2 of these taps.
    const engine::Vec2 solution[] = {{81, 104}, {845, 100}, {470, 100}};
    for (int played = 0; played < 3; ++played) {
        SCOPED_TRACE(testing::Message() << "after " << played << " taps");
        levelEndState() = LevelEndState{};
        sGlobal::ispass = sGlobal::isover = false;
        GameScene* scene = runLevel(TOVEL_ASSET_DIR, 1);
        ASSERT_NE(scene, nullptr);
        frames(2);
        for (int i = 0; i < played; ++i) {
            tap(solution[i].x, solution[i].y);
            ASSERT_TRUE(runUntilStill());
        }
        ASSERT_FALSE(sGlobal::ispass);
        int hints = 0;
        while (!sGlobal::ispass && !sGlobal::isover && hints < 6) {
            HintLayer* hint = askForHint();
            ASSERT_NE(hint, nullptr) << "a hand, not the no-win tip, after " << hints << " hints";
            ++hints;
            for (int i = 0; i < 3600 && hint->waitFrames() > 0; ++i) frames(1);
            tap(hint->spot().x, hint->spot().y);
            ASSERT_TRUE(runUntilStill());
        }
        EXPECT_TRUE(sGlobal::ispass) << "after " << hints << " hints";
        EXPECT_FALSE(sGlobal::isover);
        scene->ReleaseAll();
    }
}

} // namespace
