// Spotting and chasing: "find", the run and its sound, giving up ("miss")
// or being turned, obstacles that end a run, the butcher's run and its
// achievement counter.
#include "tests/game/guards/guard_fixture.h"

namespace {

// Puts a guard and a hero into a hall, runs frames and follows the guard's state from spotting
// through running to whatever ends the run: a catch, a miss, a turn, a box or a rift. The chases
// begin by sight, so the hero starts out detectable in front of the guard, and a test that wants
// him lost clears that flag later. Where a barrier stands between them, addview is set first so
// that the guard can still see him. until() steps to the next state, so the states have to be
// asked for in the order they occur.
class ChaseTest : public GuardTest {
protected:
    // Frames until the guard is in `state`, at most `limit`; -1 if never.
    int until(eEnemy* g, int state, int limit = 600) {
        // Runs a frame before it looks, so the result is at least 1 even for a guard that is
        // already in the state. That makes any positive result a success.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (g->state == state) return i;
        }
        return -1;
    }
};

} // namespace

TEST_F(ChaseTest, ACookSpotsRunsAtTheHeroAndCatchesHimFromTheFront) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, 100, kGround, 1);
    Hero* h = hero(scene, 330, kGround);
    frames(1);
    EXPECT_EQ(cook->state, eEnemy::kSpotting);
    EXPECT_EQ(played("music/lan2.mp3"), 1);
    EXPECT_FALSE(cook->canmove) << "stands while \"find\" plays";
    ASSERT_GT(until(cook, eEnemy::kRunning), 0);
    EXPECT_TRUE(looping("music/lan1.mp3"));
    float speed = cook->speed;
    frames(10);
    // Ten frames add 0.5 in all; the tolerance is for the rounding of the repeated float
    // additions.
    EXPECT_NEAR(cook->speed, speed + 10 * 0.05f, 1e-3) << "speeds up every frame it sees him";
    for (int i = 0; i < 300 && h->dead == 0; ++i) frames(1);
    EXPECT_EQ(h->dead, 1) << "caught";
    EXPECT_EQ(h->detectable, 0);
    EXPECT_GT(h->vx, 0) << "takes the cook's direction";
}

TEST_F(ChaseTest, ALostChaseEndsInMissAtThePlaceHeWasLastSeen) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, 100, kGround, 1);
    Hero* h = hero(scene, 330, kGround);
    ASSERT_GT(until(cook, eEnemy::kRunning), 0);
    h->detectable = 0; // hidden from now on
    ASSERT_GT(until(cook, eEnemy::kMissed), 0);
    // The guard moves in whole steps of vx, so it may stop up to a step away from 330 in addition
    // to the margin of 4.
    EXPECT_LE(std::abs(cook->x - 330), 4.0f + cook->vx) << "gave up where it saw him last";
    EXPECT_EQ(cook->speed, cook->basespeed);
    EXPECT_FALSE(looping("music/lan1.mp3"));
    EXPECT_GT(until(cook, eEnemy::kWalking), 0) << "walks again after \"miss\"";
    EXPECT_GT(cook->vx, 0) << "in the same direction";
    EXPECT_EQ(h->dead, 0);
}

TEST_F(ChaseTest, ARunEndedByATurnWalksAtOnce) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, 100, kPlatform, 1);
    Hero* h = hero(scene, 300, kPlatform);
    ASSERT_GT(until(cook, eEnemy::kRunning), 0);
    h->detectable = 0;
    // 500 is further than the platform reaches, so the cook comes to the edge before the place
    // where it would give up. That makes the turn, not a miss, end the run.
    cook->lastseen.x = 500; // as if he had got off beyond the platform's end
    bool missed = false;
    // Waits for the state and the direction together. kMissed is noted frame by frame, as a short
    // miss would no longer show once the loop ends.
    for (int i = 0; i < 300 && !(cook->state == eEnemy::kWalking && cook->vx < 0); ++i) {
        frames(1);
        missed = missed || cook->state == eEnemy::kMissed;
    }
    EXPECT_EQ(cook->state, eEnemy::kWalking);
    EXPECT_LT(cook->vx, 0) << "turned at the edge";
    EXPECT_FALSE(missed);
    EXPECT_EQ(cook->speed, cook->basespeed);
}

TEST_F(ChaseTest, ARunningCookThatMeetsAWoodBoxTurnsBackAndStopsChasing) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, 100, kGround, 1);
    cook->addview = 2; // it sees over boxes
    auto box = engine::make<StandInBarrier>(scene, kWoodBox, 260.0f, 32.0f);
    Hero* h = hero(scene, 400, kGround);
    ASSERT_GT(until(cook, eEnemy::kRunning), 0);
    for (int i = 0; i < 200 && cook->vx > 0; ++i) frames(1);
    EXPECT_LT(cook->vx, 0);
    EXPECT_LE(cook->x + cook->width, box->x + 1) << "pushed out to its side";
    EXPECT_EQ(cook->speed, cook->basespeed);
    // The hero is still detectable here, so a second of plain walking shows that the cook, now
    // facing away, does not take up the chase again.
    frames(60);
    EXPECT_EQ(cook->state, eEnemy::kWalking);
    EXPECT_EQ(h->dead, 0);
}

TEST_F(ChaseTest, ARunningButcherPacesFiveTimesAtABoxThenTurns) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eButcher* butcher = guard<eButcher>(scene, 100, kGround, 1);
    butcher->addview = 2;
    engine::make<StandInBarrier>(scene, kWoodBox, 360.0f, 32.0f);
    Hero* h = hero(scene, 500, kGround);
    ASSERT_GT(until(butcher, eEnemy::kRunning), 0);
    // Out of sight: a butcher that saw him beyond the box would charge again.
    h->detectable = 0;
    EXPECT_EQ(butcher->anchorPoint().x, 0.5f) << "drawn centred while it runs";
    // While it runs, x is the middle of the butcher: with a width of 60 at x 200 the bounds begin
    // at 170. When the run ends the anchor returns to 0 and x is the left edge again, which the
    // check against the box relies on.
    EXPECT_EQ(butcher->GetBound().origin.x, butcher->x - butcher->width / 2);
    EXPECT_TRUE(looping("music/hei.mp3"));
    int paceFrame = until(butcher, eEnemy::kPacing);
    ASSERT_GT(paceFrame, 0);
    EXPECT_EQ(butcher->anchorPoint().x, 0.0f);
    EXPECT_LE(butcher->x + butcher->width, 360.0f + 1) << "its left edge kept, one step back";
    EXPECT_FALSE(looping("music/hei.mp3"));
    EXPECT_GT(butcher->vx, 0) << "not turned yet";
    // "patrol" is 0.2 s here: five of them are 60 frames.
    int paced = 0;
    while (butcher->state == eEnemy::kPacing && paced < 200) {
        frames(1);
        ++paced;
    }
    // The count includes the frame in which the state is left, and the animation need not end
    // exactly on a frame, hence the margin of 2.
    EXPECT_NEAR(paced, 60, 2);
    EXPECT_LT(butcher->vx, 0) << "turned after pacing";
}

TEST_F(ChaseTest, ARunningButcherBreaksAWallRiftAWalkingOneBouncesOff) {
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "walking");
        GameScene* scene = hall();
        ASSERT_NE(scene, nullptr);
        eButcher* butcher = guard<eButcher>(scene, 100, kGround, 1);
        butcher->addview = 8; // sees through rifts
        auto rift = engine::make<StandInBarrier>(scene, kWallRift, 360.0f, 32.0f);
        Hero* h = hero(scene, 500, kGround);
        if (running) {
            ASSERT_GT(until(butcher, eEnemy::kRunning), 0);
        }
        h->detectable = 0; // a running butcher runs on without seeing him
        // Ends on whichever outcome comes first: the rift breaks under the running butcher, or the
        // walking one turns round. The limit keeps a butcher that does neither from hanging the
        // test.
        for (int i = 0; i < 400 && butcher->vx > 0 && rift->dead == 0; ++i) frames(1);
        if (running) {
            EXPECT_EQ(rift->dead, 1);
            // The rift records which kind of guard broke it.
            EXPECT_EQ(rift->cause, kButcher);
            EXPECT_FALSE(scene->barriers.contains(rift.get())) << "no longer in the way";
            EXPECT_EQ(butcher->state, eEnemy::kPacing);
        } else {
            EXPECT_EQ(rift->dead, 0);
            EXPECT_LT(butcher->vx, 0);
            EXPECT_LE(butcher->x + butcher->width, 360.0f);
        }
        // Both passes build their own hall, so the first level has to be ended before the next
        // begins.
        endLevel();
    }
}

TEST_F(ChaseTest, TheButchersChaseCountsOnceTowardLureButchers) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    // Starting from 4 makes the next value 5, which is the number looked for in the statement
    // below.
    sGlobal::lurebutchers = 4;
    eButcher* butcher = guard<eButcher>(scene, 100, kGround, 1);
    hero(scene, 600, kGround);
    ASSERT_GT(until(butcher, eEnemy::kRunning), 0);
    // More frames of the same run: a counter raised on every running frame would be past 5 by now.
    frames(10);
    EXPECT_EQ(sGlobal::lurebutchers, 5);
    auto sql = statements();
    // Compares whole statements, so the count of 1 rules out both a missing write and a repeated
    // one. The pattern at its end covers every row whose name begins with lurebutchers.
    EXPECT_EQ(std::count(sql.begin(), sql.end(),
                         "update tovelachievement set processnum='5' where achievementname like 'lurebutchers%'"),
              1);
}
