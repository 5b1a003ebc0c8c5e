// The hint on a shipped world-1 level: whatever its copy does (here it
// plays the level's solution on to the win, with the win's writes, and goes
// to the background as the app does), the level it was asked on, the save
// file, the settings file and the tool stock stay exactly as they were.
#include "engine/core/task_queue.h"
#include "engine/services/settings.h"
#include "game/actors/hero.h"
#include "game/level/level_snapshot.h"
#include "game/overlays/hint_search.h"
#include "tests/game/overlays/shipped_level_fixture.h"

namespace {

class HintLevelTest : public ShippedLevelTest {
protected:
    void TearDown() override {
        setHintSolver(nullptr);
        ShippedLevelTest::TearDown();
    }
};

TEST_F(HintLevelTest, AskingChangesNeitherTheLevelNorTheProgress) {
    openProgress();
    const std::string settingsPath = dbdir + "/settings.ini";
    engine::setSettings(std::make_shared<engine::SettingsStore>(settingsPath));
    engine::settings().setInt("tili", 4);
    ASSERT_TRUE(engine::settings().flush());
    sGlobal::buytoolnumber[1] = 2; // two hammers owned

    // Level 1 (its tips seen): the hero walks left onto the bed.
    GameScene* scene = runLevel(TOVEL_ASSET_DIR, 1);
    ASSERT_NE(scene, nullptr);
    frames(2);
    tap(81, 104);
    ASSERT_TRUE(runUntilStill());
    ASSERT_FALSE(sGlobal::ispass);
    ASSERT_TRUE(drain_sql(5000));

    const LevelSnapshot before = takeLevelSnapshot();
    const std::string db = fileBytes(dbdir + "/tovel.db"), settings = fileBytes(settingsPath);
    ASSERT_FALSE(db.empty());
    std::vector<int> stock(std::begin(sGlobal::buytoolnumber), std::end(sGlobal::buytoolnumber));

    // The copy plays the rest of the solution to the win, then does what
    // going to the background does.
    setHintSolver([this](double) {
        // Out of the bed to the right through pieces 2 and 3, back to the door.
        for (engine::Vec2 at : {engine::Vec2(845, 100), engine::Vec2(470, 100)}) {
            tap(at.x, at.y);
            runUntilStill();
        }
        for (int i = 0; i < 300 && GameScene::pGame && GameScene::pGame->decided() == 0; ++i) frames(1);
        const bool won = GameScene::pGame && GameScene::pGame->decided() == 2;
        sGlobal::buytoolnumber[1] = 0;
        engine::settings().setInt("tili", 0);
        engine::settings().flush();
        drain_sql(1000);
        HintAnswer answer;
        answer.found = true;
        answer.action = won ? "won" : "not won";
        return answer;
    });
    // The search alone, without a frame of the level: whatever changes, the search did.
    HintAnswer got;
    ASSERT_TRUE(startHintSearch(nullptr, [&](const HintAnswer& a) { got = a; }));
    engine::mainQueue().drain();
    engine::mainQueue().waitForBackgroundWork();
    engine::mainQueue().drain();
    EXPECT_EQ(got.action, "won") << "the copy reached the win (and its writes)";

    EXPECT_EQ(firstDifference(before, takeLevelSnapshot()), "");
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(fileBytes(dbdir + "/tovel.db"), db) << "the save file is byte for byte the same";
    EXPECT_EQ(fileBytes(settingsPath), settings) << "so is the settings file";
    EXPECT_EQ(std::vector<int>(std::begin(sGlobal::buytoolnumber), std::end(sGlobal::buytoolnumber)), stock);
}

} // namespace
