// A guard's sight: facing, range, height, walls at foot level, barriers and
// "addview", and the peeping guard that looks both ways.
#include "tests/game/guards/guard_fixture.h"

namespace {

// One row places a guard on the ground, a hero relative to that height and perhaps one barrier.
// The name also becomes part of the test's name, so two rows must still differ once their
// punctuation and spaces are replaced by underscores.
struct SightCase {
    const char* name;
    float guardX;
    float guardVx;
    float heroX;
    float heroDy;     // hero y - guard y
    int barrier;      // RoleType of a stand-in barrier at barrierX on the ground, 0 none
    float barrierX;
    int addview;
    bool seen;
};

// The limits are inclusive: from x 100 the hero is seen at 420, 320 pixels away, and lost at 421;
// 10 pixels of height pass and 11 do not. In the addview rows 2 opens the wood box, 4 the one-step
// gate and 8 the wall rift, while a value meant for another kind leaves the barrier closed.
const SightCase kSightCases[] = {
    {"in front", 100, 1, 300, 0, 0, 0, 0, true},
    {"facing away, close behind", 100, -1, 130, 0, 0, 0, 0, false},
    {"facing away, hero left of it", 100, 1, 60, 0, 0, 0, 0, false},
    {"facing left, in front", 300, -1, 100, 0, 0, 0, 0, true},
    {"standing with vx 0", 100, 0, 300, 0, 0, 0, 0, false},
    {"at the end of its range", 100, 1, 420, 0, 0, 0, 0, true},
    {"one pixel out of range", 100, 1, 421, 0, 0, 0, 0, false},
    {"10 px higher", 100, 1, 300, 10, 0, 0, 0, true},
    {"11 px higher", 100, 1, 300, 11, 0, 0, 0, false},
    {"11 px lower", 100, 1, 300, -11, 0, 0, 0, false},
    {"wall in between, facing right", 560, 1, 700, 0, 0, 0, 0, false},
    {"wall in between, facing left", 700, -1, 560, 0, 0, 0, 0, false},
    {"wall behind the hero", 450, 1, 590, 0, 0, 0, 0, true},
    {"wood box in between", 100, 1, 400, 0, kWoodBox, 250, 0, false},
    {"wood box, addview 2", 100, 1, 400, 0, kWoodBox, 250, 2, true},
    {"wood box, addview for gates only", 100, 1, 400, 0, kWoodBox, 250, 4, false},
    {"one-step gate, addview 4", 100, 1, 400, 0, kOneGate, 250, 4, true},
    {"wall rift, addview 2", 300, -1, 60, 0, kWallRift, 200, 2, false},
    {"wall rift, addview 8", 300, -1, 60, 0, kWallRift, 200, 8, true},
    {"tread in between (not a view barrier)", 100, 1, 400, 0, kOneTread, 250, 0, true},
};

// The plain TEST_F tests further down share this fixture. They must not call GetParam, which has a
// value only inside TEST_P.
class SightTest : public GuardTest, public ::testing::WithParamInterface<SightCase> {};

} // namespace

TEST_P(SightTest, SeesOnlyAheadInRangeOnItsLevelAndInTheOpen) {
    const SightCase& c = GetParam();
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, c.guardX, kGround, c.guardVx);
    cook->addview = c.addview;
    Hero* h = hero(scene, c.heroX, kGround + c.heroDy);
    if (c.barrier != 0) engine::make<StandInBarrier>(scene, c.barrier, c.barrierX, 32.0f);
    EXPECT_EQ(cook->findhero(), c.seen);
    // Asked again with nothing else changed. In the rows where he was just seen, the flag alone
    // must turn the answer to false.
    h->detectable = 0;
    EXPECT_FALSE(cook->findhero()) << "an undetectable hero is never seen";
}

INSTANTIATE_TEST_SUITE_P(Cases, SightTest, ::testing::ValuesIn(kSightCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "10 px higher" becomes 10_px_higher.
                             std::string n = info.param.name;
                             // The cast inside the loop matters because isalnum is undefined for a
                             // negative char.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(SightTest, AnInvisibleBarrierDoesNotBlock) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eCook* cook = guard<eCook>(scene, 100, kGround, 1);
    hero(scene, 400, kGround);
    auto box = engine::make<StandInBarrier>(scene, kWoodBox, 250.0f, 32.0f);
    EXPECT_FALSE(cook->findhero());
    // The box stays in the scene at x 250, between guard and hero, so its visibility is the one
    // thing that differs between the two answers.
    box->setVisible(false);
    EXPECT_TRUE(cook->findhero());
}

TEST_F(SightTest, APeepingGuardSeesEachSideOnAlternateFrames) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    // A guard that may not move and faces nowhere stands and peeps.
    eCook* cook = guard<eCook>(scene, 300, kGround, 0);
    cook->canmove = false;
    Hero* h = hero(scene, 150, kGround);
    h->detectable = 0; // it must not start a chase while we watch
    // Both places are 150 pixels from the guard at 300, well within its range, so the side it
    // looks to decides the result.
    for (float heroX : {150.0f, 450.0f}) {
        SCOPED_TRACE(heroX < 300 ? "hero on its left" : "hero on its right");
        h->x = heroX;
        std::vector<bool> sees;
        for (int i = 0; i < 6; ++i) {
            frames(1);
            ASSERT_EQ(cook->state, eEnemy::kPeeping);
            // Switched on just for the question and off again before the next frame, so the
            // guard's own logic does not find him and leave the peeping state.
            h->detectable = 1;
            sees.push_back(cook->findhero());
            h->detectable = 0;
        }
        // Neighbouring answers are compared instead of a fixed sequence, so the test does not
        // depend on which side the guard looks to first.
        for (size_t i = 1; i < sees.size(); ++i) EXPECT_NE(sees[i], sees[i - 1]) << "frame " << i;
    }
}
