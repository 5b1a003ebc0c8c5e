// The level result: the first-clear bonus by mode and world, paid once; the
// counters and stars; the three buttons (the next level with its world-key
// check, replay, level grid), each leaving the level once.
#include "engine/gui/atlas_label.h"
#include "engine/services/audio.h"
#include "game/overlays/game_score.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/audio.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

// Opens the level result, either directly with ShowScore or by winning the level, and checks what
// it pays, shows and leads to. win() marks the level passed and lets one frame of the level open
// the layer, so those tests also cover the way from the level to its result. Tests that depend on
// stored flags or keys open the progress database first; the others run without one. Leaving is
// judged by the current level scene, the list of objects and the next screen, since a fade may
// still be running.
class ResultTest : public OverlayTest {
protected:
    // Wins the running level (the win handling opens the result).
    GameScore* win(GameScene* scene) {
        // The flag alone opens nothing; the level reacts to it in the next frame. Null means that
        // no result appeared, which the callers assert against.
        sGlobal::ispass = 1;
        frames(1);
        for (const auto& child : scene->children())
            if (auto* score = dynamic_cast<GameScore*>(child.get())) return score;
        return nullptr;
    }
};

TEST_F(ResultTest, FirstClearBonusIsPaidOncePerLevelAndMode) {
    openProgress();
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    struct Case {
        const char* what;
        int mode, world, small;
        int bonus;
        const char* flag;
    };
    // The level number follows from the world and the index: 0 * 15 + 2 + 1 = 3, then 63, 78 and
    // 18. The four levels differ, so no case finds a flag set by an earlier one.
    const Case cases[] = {
        {"normal mode, level 3", 0, 0, 2, 30, "isget"},
        {"challenge mode, world 5 (index 4), level index 2", 1, 4, 2, 60, "ismodeget"},
        {"challenge mode, world 6 (index 5), level index 2", 1, 5, 2, 90, "ismodeget"},
        {"challenge mode, world 2 (index 1), level index 2", 1, 1, 2, 60, "ismodeget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sGlobal::gamemode = c.mode;
        sGlobal::bigworldnum = c.world;
        sGlobal::smallnum = c.small;
        sGlobal::level = c.world * 15 + c.small + 1;
        // The same level is cleared twice: the first time pays the bonus and sets the flag, the
        // second finds the flag and pays 0. Inside this loop `play` is the counter and hides the
        // fixture's method.
        for (int play = 0; play < 2; ++play) {
            int money = sGlobal::money;
            GameScore* score = GameScore::ShowScore(scene);
            ASSERT_NE(score, nullptr);
            int paid = play == 0 ? c.bonus : 0;
            EXPECT_EQ(score->bonus(), paid) << "play " << play + 1;
            EXPECT_EQ(sGlobal::money, money + paid);
            score->removeFromParent(true);
            char sql[96];
            std::snprintf(sql, sizeof sql, "select %s from tovellevel where level=%d", c.flag, sGlobal::level);
            // cellOf waits for the queued statements first, so the flag just written is visible to
            // the select.
            EXPECT_EQ(cellOf(sql), "1");
        }
    }
    // The other mode's flag is its own: a normal clear of level 3 after its
    // challenge clear still pays.
    EXPECT_EQ(cellOf("select ismodeget from tovellevel where level=3"), "0");
    // After four bonuses, 30 + 60 + 90 + 60 = 240 more than at the start, the stored amount must
    // equal the one in memory.
    EXPECT_EQ(cellOf("select describe from tovelextend where extendid='100'"), std::to_string(sGlobal::money))
        << "the money is stored";
}

TEST_F(ResultTest, WithoutTheLevelsRowNoBonusIsPaid) {
    GameScene* scene = play(1); // no database
    ASSERT_NE(scene, nullptr);
    int money = sGlobal::money;
    GameScore* score = GameScore::ShowScore(scene);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->bonus(), 0);
    EXPECT_EQ(sGlobal::money, money);
}

TEST_F(ResultTest, OpensOverTheStoppedLevelCountsUpAndLightsThreeStars) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    // The expected total is 200 for tools, 20 for kills and 100 for time: 320.
    sGlobal::toolscores = 200;
    sGlobal::killscores = 20;
    scene->elapsed = 5; // under the 12 s limit: 100 for time
    GameScore* score = win(scene);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(sGlobal::cursceneid, 9) << "no sound but the result's";
    EXPECT_EQ(score->starsLit(), 1);
    // Read once the result is open; the same value 85 frames later shows that the level stands
    // still.
    float elapsed = scene->elapsed;
    frames(1);
    EXPECT_EQ(score->shownCounter(2), 320 / 50) << "a fiftieth of the score per frame";
    EXPECT_EQ(score->shownCounter(0), 0) << "a bonus of 0 stays 0";
    frames(24); // 0.4 s
    EXPECT_EQ(score->starsLit(), 2);
    // That makes 85 frames since the opening checks, enough for a counter that gains a fiftieth
    // per frame to reach 320.
    frames(60);
    EXPECT_EQ(score->starsLit(), 3);
    EXPECT_EQ(score->shownCounter(0), 0);
    EXPECT_EQ(score->shownCounter(1), 5);
    EXPECT_EQ(score->shownCounter(2), 320);
    auto* label = dynamic_cast<engine::AtlasLabel*>(engine::findWidgetIn(score->gui(), "score"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "320");
    for (const char* star : {"star1", "star2", "star3"})
        EXPECT_TRUE(engine::findWidgetIn(score->gui(), star)->isVisible()) << star;
    EXPECT_FLOAT_EQ(scene->elapsed, elapsed) << "the level's update is stopped";
    OverlayReport report = showingOverlay();
    EXPECT_EQ(report.which, "score");
    EXPECT_EQ(report.stars, 3);
    EXPECT_EQ(report.score, 320);
}

TEST_F(ResultTest, RedoPlaysTheLevelAgainAndTearsTheOldOneDownOnce) {
    GameScene* scene = play(2);
    ASSERT_NE(scene, nullptr);
    auto leftover = entity(scene, kCook, 100, 33);
    leftover->loopsound = engine::audio().playEffect("music/zhujue_zoulu.wav", true);
    GameScore* score = win(scene);
    ASSERT_NE(score, nullptr);
    tapWidget(score->gui(), "redo");
    EXPECT_FALSE(objects.contains(leftover.get())) << "the old level is torn down";
    EXPECT_EQ(sGlobal::cursceneid, 4) << "the level's scene id is back";
    GameScene* again = GameScene::pGame;
    // Asserted rather than expected, because the checks below mean nothing if the old scene is
    // still the current one.
    ASSERT_NE(again, scene) << "a new level scene";
    EXPECT_EQ(sGlobal::level, 2);
    // The new level's own objects. A second teardown started from the old result would shrink this
    // number.
    size_t fresh = objects.size();
    score->pressButton(GameScore::kRedo); // a second tap while the fade runs
    score->pressButton(GameScore::kInfo);
    EXPECT_EQ(GameScene::pGame, again);
    EXPECT_EQ(objects.size(), fresh) << "the new level is not torn down";
    EXPECT_EQ(nextScreen(), "GameScene") << "no level grid";
}

TEST_F(ResultTest, RedoWithoutTheMapDoesNothing) {
    GameScene* scene = play(2);
    ASSERT_NE(scene, nullptr);
    GameScore* score = win(scene);
    ASSERT_NE(score, nullptr);
    auto stays = entity(scene, kCook, 100, 33);
    // Changed only after the win, so that the level runs on a map that exists and just the replay
    // fails to find one.
    sGlobal::level = 4; // no 4.tmx among the fixtures
    score->pressButton(GameScore::kRedo);
    EXPECT_EQ(GameScene::pGame, scene);
    EXPECT_TRUE(objects.contains(stays.get()));
    // The refused replay must not use up the one departure: the level grid still opens, and only
    // now is the level torn down.
    score->pressButton(GameScore::kInfo);
    EXPECT_EQ(nextScreen(), "SecondScene") << "the level grid still leads off";
    EXPECT_FALSE(objects.contains(stays.get()));
}

TEST_F(ResultTest, InfoLeavesForTheLevelGrid) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    GameScore* score = win(scene);
    ASSERT_NE(score, nullptr);
    tapWidget(score->gui(), "info");
    EXPECT_EQ(nextScreen(), "SecondScene");
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(sGlobal::cursceneid, 3) << "the level grid's";
}

// "continue" after levels in the middle and at the end of a world, with the
// keys of the levels up to the end of the next world summed from the table.
TEST_F(ResultTest, ContinueGoesToTheNextLevelOrAsksForTheWorldSelection) {
    openProgress();
    struct Case {
        const char* what;
        int level;
        const char* keys; // the keys stored
        int nextLevel;    // sGlobal::level afterwards
        bool worldSelection, startScene, newScene;
    };
    // At the end of world 1 the keys of levels 1-30 are summed: 15 * 3 = 45 is too few, 30 * 3 =
    // 90 is enough, and 3 - (level=30) gives level 30 only 2, so 89 fails. The level number moves
    // on to 16 even when the world selection opens; only a missing map keeps it.
    const Case cases[] = {
        {"mid-world: the next level", 1, "0", 2, false, false, true},
        {"end of world 1 with all its 45 keys: levels 1-30 need 90", 15, "case when level<=15 then 3 else 0 end", 16,
         true, false, false},
        {"end of world 1 with 90 keys in levels 1-30", 15, "case when level<=30 then 3 else 0 end", 16, false, false,
         true},
        {"one key short", 15, "case when level<=30 then 3 - (level=30) else 0 end", 16, true, false, false},
        {"the next level's map is missing: the start scene, numbers kept", 3, "0", 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startScenes = 0;
        // Without a where clause this rewrites each row, so no keys remain from the case before,
        // and it waits until the write is done.
        store(std::string("update tovellevel set keynum=") + c.keys);
        GameScene* scene = play(c.level);
        ASSERT_NE(scene, nullptr);
        GameScore* score = win(scene);
        ASSERT_NE(score, nullptr);
        tapWidget(score->gui(), "continue");
        EXPECT_EQ(sGlobal::level, c.nextLevel);
        // Level 16 gives world index 1 and level index 0; level 15 would still be index 14 of
        // world 0.
        EXPECT_EQ(sGlobal::bigworldnum, (c.nextLevel - 1) / 15);
        EXPECT_EQ(sGlobal::smallnum, (c.nextLevel - 1) % 15);
        EXPECT_EQ(nextScreen() == "LevelScene", c.worldSelection);
        EXPECT_EQ(startScenes, c.startScene ? 1 : 0);
        EXPECT_EQ(GameScene::pGame != scene, c.newScene);
        // Lets this case's scene change finish before the next case loads its level.
        frames(60); // the fade ends
    }
}

TEST_F(ResultTest, ContinueAfterTheLastLevelOpensTheStartScene) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    GameScore* score = win(scene);
    ASSERT_NE(score, nullptr);
    // The win happens on level 1, and the numbers are then moved to the last level, 5 * 15 + 14 +
    // 1 = 90, which has no map among the fixtures.
    sGlobal::level = 90;
    sGlobal::bigworldnum = 5;
    sGlobal::smallnum = 14;
    score->pressButton(GameScore::kContinue);
    EXPECT_EQ(startScenes, 1);
    EXPECT_EQ(sGlobal::level, 90);
    EXPECT_NE(nextScreen(), "LevelScene");
}

} // namespace
