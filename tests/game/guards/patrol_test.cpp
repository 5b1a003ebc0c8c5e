// The patrol: turns at edges and walls, the edge cool-down, random turns
// and "reverseborder", and the frozen guard.
#include <cmath>

#include "tests/game/guards/guard_fixture.h"

namespace {

class PatrolTest : public GuardTest {};

// Where a guard turned: its x on every frame its facing changed.
std::vector<float> turnsOver(eEnemy* g, int n, const std::function<void()>& frame) {
    std::vector<float> at;
    // Holds the last facing that was not zero. A guard whose vx runs 1, 0, 0, -1 gives one turn,
    // noted on the frame with -1, because a product with 0 is not negative. The callback runs
    // before each reading and may choose not to advance the game.
    float facing = g->vx;
    for (int i = 0; i < n; ++i) {
        frame();
        if (g->vx * facing < 0) at.push_back(g->x);
        if (g->vx != 0) facing = g->vx;
    }
    return at;
}

} // namespace

TEST_F(PatrolTest, TurnsAtTheEdgeOfItsPlatformWithOrWithoutAFlipAnimation) {
    // The pass with the animation has to come first: once removed, "cookflip" is not added again
    // within this test.
    for (bool withFlip : {true, false}) {
        SCOPED_TRACE(withFlip ? "with \"flip\"" : "without \"flip\"");
        if (!withFlip) removeAnimation("cookflip");
        GameScene* scene = hall();
        ASSERT_NE(scene, nullptr);
        eCook* cook = guard<eCook>(scene, 300, kPlatform, 1);
        cook->reverseborder = 1;
        bool sawTurning = false;
        float rightmost = 0;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            // Tracked on every frame, because by the end he is on his way back and his last x
            // would not show a step too far. He is 40 px wide, so the limit below is 384 - 40 + 1
            // = 345.
            rightmost = std::max(rightmost, cook->x);
            sawTurning = sawTurning || cook->state == eEnemy::kTurning;
        }
        EXPECT_LT(cook->vx, 0) << "walks back after the edge";
        EXPECT_LE(rightmost, 384 - cook->width + 1) << "never steps over the right edge (x 384)";
        EXPECT_EQ(cook->y, kPlatform) << "stays on the platform";
        EXPECT_EQ(sawTurning, withFlip);
        endLevel();
    }
}

TEST_F(PatrolTest, TurnsAtAWallOnItsFloor) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, 560, kGround, 1);
    cook->reverseborder = 1;
    std::vector<float> turns = turnsOver(cook, 120, [&] { frames(1); });
    ASSERT_FALSE(turns.empty());
    // Being 40 px wide, he has to turn with x between 596 and 604.
    EXPECT_NEAR(turns[0] + cook->width, kWallX, 4) << "turned against the wall";
}

TEST_F(PatrolTest, RightAfterATurnItWalksOnOverAFurtherEdge) {
    // The ledge spans x 480..576. After turning at its right end the cook
    // is at its left end 57 frames later; its feet (3 px in from its sides)
    // leave the ledge 36 frames after that.
    struct Case {
        int flipdelay;
        float secondTurnX; // 0: none, it falls off
    };
    // He turns first at x 536 and walks 1 px a frame. A delay of 40 is over before frame 57, so he
    // turns at the left end, 536 - 57 = 479. A delay of 90 ends while he hangs over the edge, at
    // 536 - 90 = 446. A delay of 150 outlasts frame 93 (57 + 36), when his feet lose the ledge.
    for (Case c : {Case{40, 479}, Case{90, 446}, Case{150, 0}}) {
        SCOPED_TRACE(c.flipdelay);
        GameScene* scene = hall();
        ASSERT_NE(scene, nullptr);
        removeAnimation("cookflip");
        eCook* cook = guard<eCook>(scene, 520, kLedge, 1);
        cook->reverseborder = 1;
        cook->flipdelay = c.flipdelay;
        // Turns while it is on the ledge.
        std::vector<float> turns = turnsOver(cook, 200, [&] {
            // Once he has left the ledge no more frames run, so the remaining rounds read the same
            // vx and add nothing. Turns on the ground floor are thus kept out of the list.
            if (cook->y == kLedge) frames(1);
        });
        ASSERT_FALSE(turns.empty());
        EXPECT_NEAR(turns[0], 576 - cook->width, 1) << "the first turn is at the right end";
        if (c.secondTurnX > 0) {
            ASSERT_GE(turns.size(), 2u);
            EXPECT_NEAR(turns[1], c.secondTurnX, 1);
            EXPECT_EQ(cook->y, kLedge);
        } else {
            EXPECT_EQ(turns.size(), 1u);
            // Resumes the game that was held when he stepped off, so that the fall can finish.
            frames(60);
            EXPECT_EQ(cook->y, kGround) << "walked off and landed on the ground floor";
        }
        endLevel();
    }
}

TEST_F(PatrolTest, AWallOrTheMapsEndTurnsItEvenRightAfterATurn) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    removeAnimation("cookflip");
    eCook* toWall = guard<eCook>(scene, 580, kGround, 1);
    eCook* toMapEnd = guard<eCook>(scene, 20, kGround, -1);
    for (eCook* c : {toWall, toMapEnd}) {
        c->reverseborder = 1;
        // With the full delay ahead of them an ordinary edge would be ignored, as in the test
        // above; a wall and the map's end must still turn them.
        c->flipcooldown = c->flipdelay; // as if it had just turned
    }
    // The starting values lie outside what can occur, the map being 960 px wide, so the first
    // frame replaces them.
    float rightmost = 0, leftmost = 1000;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        rightmost = std::max(rightmost, toWall->x + toWall->width);
        leftmost = std::min(leftmost, toMapEnd->x);
    }
    EXPECT_LE(rightmost, kWallX + 1) << "never walks into the wall";
    EXPECT_LT(toWall->vx, 0);
    EXPECT_GE(leftmost, -1) << "never walks off the map";
    EXPECT_GT(toMapEnd->vx, 0);
}

TEST_F(PatrolTest, RandomTurnsHappenAwayFromEdgesUnlessReverseBorderIsSet) {
    for (int reverseborder : {0, 1}) {
        SCOPED_TRACE(reverseborder);
        GameScene* scene = hall();
        ASSERT_NE(scene, nullptr);
        sGlobal::smallnum = 14; // 19 % every 3 s
        eCook* cook = guard<eCook>(scene, 300, kGround, 1);
        cook->reverseborder = reverseborder;
        cook->peepchance = -sGlobal::smallnum; // no pauses: they look both ways
        // Between the map's left end (x 0) and the wall (x 640).
        std::vector<float> turns = turnsOver(cook, 60 * 60, [&] { frames(1); });
        // Needed for the `reverseborder` case, where a guard that did not turn at all would also
        // give a count of 0.
        ASSERT_FALSE(turns.empty());
        int awayFromEdges = 0;
        // Leaves out turns within 4 px of either end. For a cook 40 px wide, x has to lie between
        // 4 and 596 to count as away from them.
        for (float x : turns)
            if (x > 4 && x + cook->width < kWallX - 4) ++awayFromEdges;
        if (reverseborder) {
            EXPECT_EQ(awayFromEdges, 0);
        } else {
            EXPECT_GT(awayFromEdges, 0);
        }
        endLevel();
    }
}

TEST_F(PatrolTest, AFrozenGuardNeitherMovesNorSeesButFalls) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, 100, kGround, 1);
    cook->frozenleft = 300;
    // Starts 87 px above his standing height, below the platform, so the ground floor is the first
    // thing he can land on.
    eCook* falling = guard<eCook>(scene, 150, 120, 1);
    falling->frozenleft = 300;
    // In plain view, 200 px ahead of the cook on the same floor, so only the freeze can hold back
    // the chase.
    hero(scene, 300, kGround);
    // One frame short of the 300 set above, so both are still frozen when checked; the two frames
    // after that go past the end.
    frames(299);
    EXPECT_EQ(cook->x, 100);
    EXPECT_EQ(cook->speed, cook->basespeed) << "no chase while frozen";
    EXPECT_EQ(falling->y, kGround) << "the fall goes on";
    EXPECT_EQ(falling->x, 150);
    frames(2);
    EXPECT_GT(cook->speed, cook->basespeed) << "sees the hero once thawed";
}
