// Rifts: a broken floor rift takes four floor tiles of one row with it and
// fires nothing; a broken wall rift fires its trigger; a running butcher
// breaks wall rifts and presses wall plates.
#include "engine/assets/tmx_map.h"
#include "tests/game/mechanisms/barrier_fixture.h"

namespace {

class RiftTest : public BarrierTest {};

TEST_F(RiftTest, BrokenRiftRemovesTheFourTilesAboveItsCornerAndFiresNothing) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    engine::TMXLayer* floor = scene->map->layer("floor");
    // Snapshot of the whole floor layer, row by row, so tile (c, r) sits at r * 30 + c. The loop
    // at the end uses the same index to show that nothing outside the hole changed.
    std::vector<uint32_t> before;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 30; ++c) before.push_back(floor->tileGIDAt(c, r));

    // Its corner is in row 14, just below the platform (row 13, x 64..384).
    auto rift = make<eRift>(scene, 96, kPlatformBottom, false);
    rift->triggerid = 5;
    // An entity listening for the rift's own trigger number. Without it a wrongly fired trigger
    // would go unnoticed.
    auto woken = entity(scene, kKey, 10, 10);
    woken->passivityid = 5;
    rift->dead = 1;
    frames(30);
    EXPECT_FALSE(inObjects(rift.get()));
    EXPECT_EQ(woken->passivityid, 5) << "a floor rift fires no trigger";

    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 30; ++c) {
            // The rift stands at x 96, and 96 / 32 is column 3, so the four tiles are columns 3 to
            // 6. They are in row 13, one above the row of its corner.
            bool gone = r == 13 && c >= 3 && c <= 6;
            EXPECT_EQ(floor->tileGIDAt(c, r), gone ? 0u : before[static_cast<size_t>(r * 30 + c)])
                << "tile " << c << ", " << r;
        }
    // x 100 falls in column 3, the first removed tile, so collision probes must follow the changed
    // layer.
    EXPECT_FALSE(scene->MapCollision({100, kPlatformTop}) & kMapFloor) << "the probe sees the hole";
}

TEST_F(RiftTest, BrokenWallRiftFiresItsTriggerWhenItsAnimationEnds) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto rift = make<eWallRift>(scene, 600, kGround);
    rift->triggerid = 5;
    auto woken = entity(scene, kKey, 10, 10);
    woken->passivityid = 5;
    woken->setVisible(false);
    // Setting dead by hand stands in for whatever breaks the rift; the frames that follow play the
    // breaking and then remove it.
    rift->dead = 1;
    frames(2);
    EXPECT_EQ(rift->state, eWallRift::kBreaking);
    EXPECT_EQ(woken->passivityid, 5) << "not while it breaks";
    frames(20);
    EXPECT_FALSE(inObjects(rift.get()));
    EXPECT_TRUE(woken->isVisible());
    // Firing trigger 5 moves the listener's id from 5 to 20005. The floor rift test reads the same
    // field to show that no trigger was fired.
    EXPECT_EQ(woken->passivityid, 20005);
}

TEST_F(RiftTest, RunningButcherSmashesAWallRiftAndAWalkingOneBounces) {
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "walking");
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        auto rift = make<eWallRift>(scene, 600, kGround);
        eButcher* b = guard<eButcher>(scene, 560, kGround, 1);
        if (running) b->state = eEnemy::kRunning;
        // The check is called directly and no frame runs, so everything below is the result of
        // this one contact.
        b->collisioncheck(rift.get());
        EXPECT_EQ(rift->dead, running ? 1 : 0);
        // A smashed rift leaves the barrier list during the contact itself, before its breaking
        // animation has played.
        EXPECT_EQ(scene->barriers.contains(rift.get()), !running);
        if (running) {
            EXPECT_EQ(rift->cause, kButcher);
        }
        endLevel();
    }
}

// One meeting of a butcher with a wall plate. Pressing takes both a run and a direction towards
// the plate, so the cases vary gait, side and direction.
struct WallPlateCase {
    const char* name;
    bool running;
    float butcherX;
    float vx;
    bool pressed;
};

// The plate stands at x 600.
const WallPlateCase kWallPlateCases[] = {
    {"running into it from the left", true, 540, 1, true},
    {"running into it from the right", true, 620, -1, true},
    {"running away from it", true, 540, -1, false},
    {"walking into it", false, 540, 1, false},
};

class WallPlates : public RiftTest, public ::testing::WithParamInterface<WallPlateCase> {};

TEST_P(WallPlates, OnlyARunningButcherPressesThemAndOpensTheirGate) {
    const WallPlateCase& c = GetParam();
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto plate = make<eWallTread>(scene, 600, kGround, false);
    plate->wallorder = 2;
    // The order of creation matters: the gate with order 1 comes first to show that orders are
    // compared, and the two with order 2 follow to show that the search stops at its first match.
    auto other = make<eWallGate>(scene, 700, kGround);
    other->wallorder = 1;
    auto first = make<eWallGate>(scene, 760, kGround);
    first->wallorder = 2;
    auto second = make<eWallGate>(scene, 820, kGround);
    second->wallorder = 2;
    eButcher* b = guard<eButcher>(scene, c.butcherX, kGround, c.vx);
    if (c.running) b->state = eEnemy::kRunning;
    b->collisioncheck(plate.get());
    EXPECT_EQ(plate->dead, c.pressed ? 1 : 0) << c.name;
    EXPECT_EQ(first->dead, c.pressed ? 1 : 0) << c.name;
    EXPECT_EQ(second->dead, 0) << c.name << ": only the first gate of that order";
    EXPECT_EQ(other->dead, 0) << c.name;
    if (!c.running) {
        // The walking butcher came in with vx 1 and must leave with vx -1.
        EXPECT_FLOAT_EQ(b->vx, -c.vx) << c.name << ": turns back";
    }
}

INSTANTIATE_TEST_SUITE_P(Butcher, WallPlates, ::testing::ValuesIn(kWallPlateCases));

} // namespace
