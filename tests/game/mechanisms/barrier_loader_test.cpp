// The loader builds the plates, gates, boxes and rifts of a map with their
// order properties, puts the barrier kinds into the barrier list and mirrors
// the wall plates on the map's left half.
#include "tests/game/mechanisms/barrier_fixture.h"

namespace {

class BarrierLoaderTest : public BarrierTest {
protected:
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (const auto& o : objects)
            if (auto* e = dynamic_cast<T*>(o.get())) out.push_back(e);
        return out;
    }
};

TEST_F(BarrierLoaderTest, BuildsEachKindWithItsOrders) {
    GameScene* scene = load("kinds", 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(all<eWoodBox>().size(), 1u);
    ASSERT_EQ(all<eRift>().size(), 1u);
    ASSERT_EQ(all<eWallRift>().size(), 1u);
    EXPECT_EQ(all<eWallRift>()[0]->triggerid, 9) << "the wall rift reads the common set";

    auto one = all<eOneTread>();
    auto three = all<eThreeTread>();
    auto two = all<eTwoTread>();
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(one[0]->treadorder, 3);
    EXPECT_EQ(two[0]->treadorder, -1) << "no \"treadorder\": -1";
    EXPECT_EQ(three[0]->treadorder, 2);
    EXPECT_EQ(one[0]->weight, 10);
    EXPECT_EQ(three[0]->weight, 50);

    ASSERT_EQ(all<eOneGate>().size(), 1u);
    ASSERT_EQ(all<eThreeGate>().size(), 1u);
    ASSERT_EQ(all<eWallGate>().size(), 1u);
    EXPECT_EQ(all<eOneGate>()[0]->gateorder, 3);
    EXPECT_EQ(all<eThreeGate>()[0]->gateorder, -1) << "\"-1\" is read as -1";
    EXPECT_EQ(all<eWallGate>()[0]->wallorder, 5);

    auto walls = all<eWallTread>();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->wallorder, 5);
    EXPECT_EQ(walls[1]->wallorder, 6);
    EXPECT_TRUE(walls[0]->isFlipX()) << "x 479 is on the left half";
    EXPECT_FALSE(walls[1]->isFlipX()) << "x 480 is not";

    // Barriers in load order: the box, plates, gates, the wall rift; not the
    // rift or the wall plates.
    std::vector<int> kinds;
    for (const auto& b : scene->barriers) kinds.push_back(b->type);
    EXPECT_EQ(kinds, (std::vector<int>{kWoodBox, kOneTread, kTwoTread, kOneGate, kThreeGate, kWallGate, kWallRift,
                                       kThreeTread}));
}

} // namespace
