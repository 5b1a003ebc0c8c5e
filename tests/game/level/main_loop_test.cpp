// The frame of a running level: the world step (new entities, the overlap
// pass, the logic pass with removals), the achievement pop-ups, the loss
// delay, the win's scores and teardown. Map: flat/1.tmx (level 1, limit 12 s).
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/actions/interval_actions.h"
#include "engine/scene/char_atlas_label.h"
#include "engine/scene/sprite.h"
#include "game/shell/time.h"
#include "game/store/database.h"
#include "game/store/seed.h"
#include "game/store/write_path.h"
#include "tests/game/level/level_fixture.h"

namespace {

// Each test runs on a freshly loaded level and drives it one tick at a time on the virtual clock,
// so delays can be checked to within a frame. Scripted entities record the logic calls and
// collisions they receive. Wins and losses are requested by setting sGlobal::ispass or
// sGlobal::isover, which the next frame picks up; the tests then read the globals, the queued
// statements or the database. A handled win stops the level's update, so a test with several wins
// schedules it again before each one.
class MainLoopTest : public LevelTest {
protected:
    // The base set-up has to come first: it resets the director and clears the global lists, which
    // would throw away a level loaded before it.
    void SetUp() override {
        LevelTest::SetUp();
        scene = load("flat", 1);
        ASSERT_NE(scene, nullptr);
    }
    GameScene* scene = nullptr;
};

TEST_F(MainLoopTest, RemovalDuringTheLogicPass) {
    std::vector<int> order;
    // These references keep entity 3 alive after its removal, so its parent can still be checked.
    std::vector<engine::RefPtr<TestEntity>> es;
    size_t before = objects.size(); // the level's own entities
    for (int i = 0; i < 6; ++i) {
        auto e = entity(scene, kKey, 40.0f * i, 33);
        e->onLogic = [&order, i](TestEntity& self) {
            order.push_back(i);
            // Returning 0 asks for removal and 1 stays. logicCalls is raised before onLogic runs,
            // so it is 1 in the first call.
            return i == 3 && self.logicCalls == 1 ? 0 : 1;
        };
        es.push_back(e);
    }
    // The barrier list and ttarget also point at the entity that is about to go; removal has to
    // clear both, or they would keep pointing at a removed entity.
    scene->barriers.push(es[3].get());
    ttarget = es[3].get();
    frames(1);
    // Taking entity 3 out moves entity 4 into its place in the list; a pass that simply stepped on
    // would skip 4.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "the one after a removed entity runs in the same pass";
    EXPECT_EQ(objects.size(), before + 5);
    EXPECT_FALSE(collisions.contains(es[3].get()));
    EXPECT_TRUE(scene->barriers.empty());
    EXPECT_EQ(es[3]->parent(), nullptr) << "its sprite is gone";
    EXPECT_EQ(ttarget, nullptr);
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4, 5}));
}

TEST_F(MainLoopTest, EntityCreatedMidFrameRunsFromTheNextFrame) {
    engine::RefPtr<TestEntity> made;
    auto maker = entity(scene, kMaidservant, 100, 33);
    maker->onLogic = [&](TestEntity& self) {
        // Made during the logic pass and put in `preobjects`, so the running pass does not reach
        // it; the next frame moves it to `objects` before running its logic.
        if (self.logicCalls == 1) made = entity(scene, kCakebomb, 200, 33, TestEntity::List::Preobjects);
        return 1;
    };
    frames(1);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->logicCalls, 0);
    EXPECT_TRUE(preobjects.contains(made.get()));
    frames(1);
    EXPECT_EQ(made->logicCalls, 1);
    EXPECT_TRUE(objects.contains(made.get()));
    EXPECT_TRUE(preobjects.empty());
}

TEST_F(MainLoopTest, OverlapPass) {
    auto a = entity(scene, kHero, 100, 33);
    auto b = entity(scene, kCook, 110, 33);
    // The centres are 32 apart and both are 32 wide, so the edges just meet, and that counts as an
    // overlap. It also overlaps b, at 110, which makes the missing b and c pair meaningful.
    auto c = entity(scene, kKey, 132, 33); // touches a's right edge
    auto far = entity(scene, kKey, 600, 33);
    auto dead = entity(scene, kKey, 105, 33);
    // It lies over both a and b, so only the dead mark keeps it out of their hits.
    dead->dead = 1;
    dead->onLogic = [](TestEntity&) { return 1; };
    // b goes inactive in its first reaction: it is skipped for the rest of the pass.
    b->onCollide = [](TestEntity& self, Origin&) { self.active = 0; };
    frames(1);
    // b goes inactive while paired with a, yet a still goes on to c; only the inactive entity
    // drops out of the pass.
    EXPECT_EQ(a->hits, (std::vector<Origin*>{b.get(), c.get()}));
    EXPECT_EQ(b->hits, (std::vector<Origin*>{a.get()}));
    EXPECT_EQ(c->hits, (std::vector<Origin*>{a.get()})) << "no pair with b once b is inactive";
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(dead->hits.empty());
}

TEST_F(MainLoopTest, AchievementPopupsComeOneAtATime) {
    scene->achievementqueue = {3, 4, 5};
    sGlobal::achievementarr[3] = "third";
    frames(1);
    EXPECT_EQ(scene->achievementqueue.size(), 2u) << "the first shows at once";
    // Read after the frame that showed the first pop-up, so the gap counts from there. The 10000
    // ms bound ends the loop if the second never comes.
    int shownAt = clocktimeGetTime();
    while (scene->achievementqueue.size() == 2 && clocktimeGetTime() - shownAt < 10000) frames(1);
    int gap = clocktimeGetTime() - shownAt;
    EXPECT_GT(gap, 3500);
    // The wait must exceed 3500 ms, which is 210 frames of 16.67 ms, so the next one shows on
    // frame 211, at about 3517 ms.
    EXPECT_LE(gap, 3500 + 17);
    // Five seconds cover one more 3.5 s wait, enough for the last entry to leave the queue.
    frames(60 * 5);
    EXPECT_TRUE(scene->achievementqueue.empty());
}

TEST_F(MainLoopTest, LossWaitsTwoSecondsWithTheWorldRunning) {
    auto e = entity(scene, kCook, 100, 33);
    e->onLogic = [](TestEntity&) { return 1; };
    frames(3);
    sGlobal::isover = 1;
    frames(1);
    // This frame notices the loss and stops the level's clock at once; the two seconds are counted
    // from here until isover goes back to 0.
    int first = clocktimeGetTime();
    float stoppedAt = scene->elapsed;
    int calls = e->logicCalls;
    EXPECT_EQ(scene->clockstopped, 1);
    while (sGlobal::isover != 0 && clocktimeGetTime() - first < 5000) frames(1);
    int delay = clocktimeGetTime() - first;
    EXPECT_GT(delay, 2000);
    EXPECT_LE(delay, 2000 + 17);
    EXPECT_FLOAT_EQ(scene->elapsed, stoppedAt) << "the clock stopped";
    // Two seconds hold 120 frames; 119 leaves one frame of slack.
    EXPECT_GE(e->logicCalls - calls, 119) << "the world kept stepping";
}

TEST_F(MainLoopTest, WinScoresTime) {
    struct Case {
        float elapsed;
        int timescore;
    };
    // The limit is 12 s, and each case lies 0.1 s to one side, so an extra frame of 0.017 s cannot
    // carry it across. The totals are 100 + 200 + 20 = 320 and 0 + 220 = 220.
    for (Case c : {Case{11.9f, 100}, Case{12.1f, 0}}) {
        sGlobal::toolscores = 200;
        sGlobal::killscores = 20;
        scene->elapsed = c.elapsed;
        scene->clockstopped = 0;
        scene->scheduleUpdate(); // the last case's result stopped the level
        sGlobal::ispass = 1;
        frames(1);
        EXPECT_EQ(sGlobal::ispass, 0);
        EXPECT_EQ(sGlobal::scores, c.timescore + 220) << "won at " << c.elapsed;
        EXPECT_EQ(scene->clockstopped, 1);
        // No writer runs here, so statements from both cases stay in the list; the expected one is
        // searched for and its timescore tells the cases apart.
        auto sql = statements();
        char expected[128];
        std::snprintf(expected, sizeof expected,
                      "update tovellevel set timescore=%d,toolscores=200,killscores=20 where level=1", c.timescore);
        EXPECT_NE(std::find(sql.begin(), sql.end(), expected), sql.end()) << expected;
    }
    EXPECT_EQ(sGlobal::passwithouttools, 2) << "once per win";
}

// The best of each part is merged with the stored row of a real encrypted
// file: a part this play scored lower keeps its stored best.
TEST_F(MainLoopTest, WinKeepsEachStoredBestThatThisPlayDidNotBeat) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, and `dir` is
    // copied only after the call.
    char pattern[] = "/tmp/tovel-best-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, path = dir + "/tovel.db";
    // The destructor also runs when an ASSERT returns early. It closes the database and stops the
    // writer before deleting the directory that holds the file.
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            closedb();
            stopsqlthread();
            std::filesystem::remove_all(dir);
        }
    } cleanup{dir};
    std::string error;
    ASSERT_TRUE(store::createAndSeed(path, 15, nullptr, &error)) << error;
    sGlobal::pdb = store::openDatabase(path, store::OpenMode::Existing, &error);
    ASSERT_NE(sGlobal::pdb.load(), nullptr) << error;
    ASSERT_TRUE(startsqlthread());

    struct Case {
        const char* what;
        int storedTime, storedTools, storedKills;
        float elapsed; // the limit is 12 s
        int tools, kills;
        int bestTime, bestTools, bestKills;
    };
    // Across the two cases each part is kept once and raised once. In the first, 20 s is over the
    // limit and earns 0, so the stored 100 stays; 200 tool points lose to 500, and 60 kill points
    // beat 20. In the second, 5 s earns 100 over 0, 300 beats 100, and 20 loses to 80.
    const Case cases[] = {
        {"a slow win under a stored 100, fewer tool points", 100, 500, 20, 20.0f, 200, 60, 100, 500, 60},
        {"a fast win over a stored 0, fewer kill points", 0, 100, 80, 5.0f, 300, 20, 100, 300, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char stored[128];
        std::snprintf(stored, sizeof stored,
                      "update tovellevel set timescore=%d,toolscores=%d,killscores=%d where level=1",
                      c.storedTime, c.storedTools, c.storedKills);
        push_sql(stored);
        // The stored row has to be in the file before the win is handled, because the merge reads
        // it.
        ASSERT_TRUE(drain_sql(5000));
        sGlobal::toolscores = c.tools;
        sGlobal::killscores = c.kills;
        scene->elapsed = c.elapsed;
        scene->clockstopped = 0;
        scene->scheduleUpdate(); // the last case's result stopped the level
        sGlobal::ispass = 1;
        frames(1);
        ASSERT_EQ(sGlobal::ispass, 0) << "the win was handled";
        ASSERT_TRUE(drain_sql(5000));

        // A second connection reads the result back from the file, after the drain has let the
        // win's statements through.
        sqlite3* reader = store::openDatabase(path, store::OpenMode::Existing, &error);
        ASSERT_NE(reader, nullptr) << error;
        SqlRows row = sql_select(reader, "select timescore,toolscores,killscores from tovellevel where level=1");
        store::closeDatabase(reader);
        EXPECT_EQ(row.rows, (std::vector<std::vector<std::string>>{{std::to_string(c.bestTime),
                                                                      std::to_string(c.bestTools),
                                                                      std::to_string(c.bestKills)}}));
    }
}

TEST_F(MainLoopTest, WinCounterKeepsRewardFlags) {
    struct Case {
        const char* what;
        int usedTool, before, after;
    };
    // Bit 28 stands for the reward flags and the low bits hold the count: 5 becomes 6 with the bit
    // untouched. At 0xFFFF the count stops, since one more would carry into bit 16.
    const Case cases[] = {
        {"raised, the reward flags kept", 0, (1 << 28) | 5, (1 << 28) | 6},
        {"capped", 0, 0xFFFF, 0xFFFF},
        {"not raised after a tool was used", 1, 3, 3},
    };
    for (const Case& c : cases) {
        sGlobal::isusetool = c.usedTool;
        sGlobal::passwithouttools = c.before;
        scene->scheduleUpdate(); // the last case's result stopped the level
        sGlobal::ispass = 1;
        frames(1);
        ASSERT_EQ(sGlobal::ispass, 0) << c.what << ": the win was handled";
        EXPECT_EQ(sGlobal::passwithouttools, c.after) << c.what;
    }
}

TEST_F(MainLoopTest, TeardownEmptiesTheLevel) {
    auto looping = entity(scene, kCook, 100, 33);
    looping->loopsound = engine::audio().playEffect("music/zhujue_zoulu.wav", true);
    // This one never reaches `objects`, so teardown has to go through `preobjects` as well to stop
    // its sound.
    auto late = entity(scene, kCakebomb, 200, 33, TestEntity::List::Preobjects);
    late->loopsound = engine::audio().playEffect("music/dianwang.mp3", true);
    auto quiet = entity(scene, kKey, 300, 33);
    // Ten seconds is far longer than the test runs, so the action is still pending when the level
    // is released and has to be cancelled.
    quiet->runAction(engine::Delay::create(10));
    scene->barriers.push(looping.get());
    setHeroEntity(quiet.get());
    scene->ReleaseAll();
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(collisions.empty());
    EXPECT_TRUE(preobjects.empty());
    EXPECT_TRUE(scene->barriers.empty());
    EXPECT_EQ(person, nullptr);
    EXPECT_EQ(heroEntity(), nullptr);
    EXPECT_EQ(quiet->runningActionCount(), 0u);
    std::vector<unsigned> stopped;
    for (auto& call : audio_->calls())
        if (call.op == "stopEffect") stopped.push_back(call.id);
    // One stop per looping sound, `objects` before `preobjects`; `quiet` has no loop and adds no
    // call.
    EXPECT_EQ(stopped, (std::vector<unsigned>{looping->loopsound, late->loopsound}));
    float elapsed = scene->elapsed;
    frames(5);
    EXPECT_FLOAT_EQ(scene->elapsed, elapsed) << "the frame update is unscheduled";
}

TEST_F(MainLoopTest, ChallengeCountdown) {
    scene->ReleaseAll();
    // Set before loading, because the countdown label is expected as soon as the level is built.
    sGlobal::gamemode = 1;
    scene = load("flat", 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->challengelabel, nullptr);
    scene->clockstopped = 1; // hold the clock where the test puts it
    scene->elapsed = 4.25f;
    frames(1);
    // 12 - 4.25 leaves 7.75 s, shown as seconds and milliseconds. The bar is 250 wide at the full
    // 12 s, so here about 161.5.
    EXPECT_EQ(scene->challengelabel->string(), "07:750");
    EXPECT_NEAR(scene->challengebar->textureRect().size.width, 7.75f * 250 / 12, 0.05f);
    scene->elapsed = 12.5f;
    frames(1);
    // 12.5 s is past the limit; the remaining time shows as zero, not as -0.5, and the loss is
    // raised even with the clock held.
    EXPECT_EQ(scene->challengelabel->string(), "00:000");
    EXPECT_EQ(sGlobal::isover, 1) << "time is up: the level is lost";
}

} // namespace

namespace {

// The real hero on a map with nothing to stand on: he stops at the map's
// bottom edge, is caught there and the level is lost.
TEST_F(LevelTest, HeroFallingOutOfTheMapLosesTheLevel) {
    GameScene* scene = load("bare", 2);
    ASSERT_NE(scene, nullptr);
    Origin* hero = heroEntity();
    ASSERT_NE(hero, nullptr) << "the map's hero";
    // Ten seconds at most, so a level that is never decided fails the check below instead of
    // looping forever.
    for (int i = 0; i < 60 * 10 && scene->decided() == 0; ++i) frames(1);
    EXPECT_EQ(scene->decided(), 1);
    EXPECT_FLOAT_EQ(hero->y, 0);
    EXPECT_NE(hero->dead, 0);
}

} // namespace
