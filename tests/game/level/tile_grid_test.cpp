// The probes and conversions every walker, faller and the path finder uses,
// on a 4 x 3 map of 32-pixel tiles (128 x 96):
//   row 0:  .  .  .  D        D door
//   row 1:  .  FL L  .        F floor, L ladder
//   row 2:  F  F  F  F
#include "tests/game/level/level_fixture.h"

namespace {

// Loads a small map and checks what its scene answers at chosen points, then lets falling entities
// act on those answers. Heights are measured up from the map's bottom while rows count down from
// its top, so points exactly on an edge need care and get cases of their own. The probe and
// conversion tests only read the scene; the barrier and landing tests also push entities into its
// barrier list by hand. Each test asserts the load first, because a fatal failure ends the test
// before the null scene is used.
class TileGridTest : public LevelTest {};

TEST_F(TileGridTest, PointProbe) {
    GameScene* scene = load("grid", 1);
    ASSERT_NE(scene, nullptr);
    struct Case {
        float x, y;
        int flags;
        const char* what;
    };
    // The expected row is (96 - y) / 32 rounded down and the column is x / 32. For {40, 40} that
    // is row 1.75, so 1, and column 1: the FL cell. At y = 32 the row is exactly 2, the floor. At
    // y = 0 it would be 3, one past the last row, which is why the bottom line has to count as
    // outside.
    const Case cases[] = {
        {-0.5f, 50, kMapOutside, "negative x is outside though its column truncates to 0"},
        {128, 50, kMapOutside, "x equal to the map's width is outside"},
        {127.9f, 10, kMapFloor, "just inside the right edge"},
        {10, 0, kMapOutside, "the bottom line y = 0 is outside"},
        {10, 0.001f, kMapFloor, "just above the bottom line is the bottom row"},
        {10, -3, kMapOutside, "below the map"},
        {10, 32, kMapFloor, "a tile's top edge belongs to that tile"},
        {40, 40, kMapFloor | kMapLadder, "floor and ladder in one cell: 12"},
        {70, 40, kMapLadder, "ladder only"},
        {100, 80, kMapDoor, "door without floor: 16"},
        {10, 96, kMapEmpty, "the top edge is row 0"},
        {10, 96.5f, kMapOutside, "above the top is row -1"},
        {10, 60, kMapEmpty, "an empty cell inside the map"},
    };
    for (const Case& c : cases) EXPECT_EQ(scene->MapCollision({c.x, c.y}), c.flags) << c.what;
}

TEST_F(TileGridTest, TileCoordinates) {
    GameScene* scene = load("grid", 1);
    ASSERT_NE(scene, nullptr);
    struct Case {
        engine::Vec2 point, tile;
    };
    // The conversion does not limit its result to the map: y = 96.5 gives row -1 and y = 0 gives
    // row 3, although the rows run from 0 to 2. A negative x is harder to notice, since -0.5 comes
    // back as the valid column 0. A caller must therefore check the point itself, not just the
    // tile.
    const Case toTile[] = {
        {{10, 96}, {0, 0}},     {{10, 96.5f}, {0, -1}}, {{10, 0}, {0, 3}},
        {{40, 40}, {1, 1}},     {{-0.5f, 10}, {0, 2}},  {{127.9f, 95.9f}, {3, 0}},
    };
    for (const Case& c : toTile) {
        engine::Vec2 t = scene->tileCoordForposition(c.point);
        EXPECT_EQ(t, c.tile) << c.point.x << "," << c.point.y << " -> " << t.x << "," << t.y;
    }
    // The result is the tile's bottom-left corner: x = 1 * 32 and y = 96 - (2 + 1) * 32 = 0. It is
    // no exact inverse of the other conversion, because a bottom edge belongs to the row below, so
    // {32, 0} converts back to row 3.
    EXPECT_EQ(scene->positionForTilecoord({1, 2}), engine::Vec2(32, 0));
    EXPECT_EQ(scene->positionForTilecoord({3, 0}), engine::Vec2(96, 64));
}

TEST_F(TileGridTest, MissingLayersAreEmptyEverywhere) {
    GameScene* scene = load("bare", 1); // only a "door" layer
    ASSERT_NE(scene, nullptr);
    // On the full grid these two points hit floor with ladder and floor alone, so an empty answer
    // here comes from the absent layers.
    EXPECT_EQ(scene->MapCollision({40, 40}), kMapEmpty);
    EXPECT_EQ(scene->MapCollision({10, 10}), kMapEmpty);
    EXPECT_EQ(scene->MapCollision({100, 80}), kMapDoor);
}

TEST_F(TileGridTest, LevelGeometryFollowsTheMap) {
    // The screen size has to be set before the load, which derives the scales from it: 256 / 128 =
    // 2 across and 96 / 96 = 1 down. The two differ so that mixed-up axes would show.
    sGlobal::screenx = 256;
    sGlobal::screeny = 96;
    GameScene* scene = load("grid", 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sGlobal::mapw, 128);
    EXPECT_EQ(sGlobal::maph, 96);
    EXPECT_EQ(sGlobal::tilex, 32);
    EXPECT_EQ(sGlobal::xscale, 2);
    EXPECT_EQ(sGlobal::yscale, 1);
    EXPECT_EQ(scene->scaleX(), 2);
}

TEST_F(TileGridTest, BarrierTest) {
    GameScene* scene = load("grid", 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->CheckBarriers({0, 0, 200, 200}), 0) << "no barriers";

    auto hidden = entity(scene, kOneGate, 0, 0, TestEntity::List::CollisionsOnly);
    hidden->setVisible(false);
    auto gate = entity(scene, kTwoGate, 10, 0, TestEntity::List::CollisionsOnly);
    auto box = entity(scene, kWoodBox, 20, 0, TestEntity::List::CollisionsOnly);
    for (auto* b : {hidden.get(), gate.get(), box.get()}) scene->barriers.push(b);

    // All three entities overlap this rectangle. The hidden one is first in the list but is passed
    // over, so visibility is tested before the order decides.
    EXPECT_EQ(scene->CheckBarriers({0, 0, 100, 10}), kTwoGate) << "first visible barrier in list order";
    // The box spans x 20 to 52, so touching edges count as a hit. The gate already ends at 42 and
    // cannot answer instead.
    EXPECT_EQ(scene->CheckBarriers({52, 5, 10, 10}), kWoodBox) << "a left edge touching the box's right edge";
    EXPECT_EQ(scene->CheckBarriers({53, 5, 10, 10}), 0);
    hidden->setVisible(true);
    EXPECT_EQ(scene->CheckBarriers({0, 0, 100, 10}), kOneGate);
}

TEST_F(TileGridTest, GravityLandsOnFloorAndBarriers) {
    GameScene* scene = load("grid", 1);
    ASSERT_NE(scene, nullptr);
    auto faller = entity(scene, kKey, 0, 60);
    for (int i = 0; i < 30; ++i) faller->Drop();
    // A landing undoes the step that reached the floor, and from then on each
    // 1-pixel step is undone: it rests one pixel above the floor's top (32).
    EXPECT_FLOAT_EQ(faller->y, 33);
    // Landing also sets the fall speed back to its starting value, so a later fall does not begin
    // with the speed gained in this one.
    EXPECT_FLOAT_EQ(faller->fallspeed, 1);
    EXPECT_FLOAT_EQ(faller->vy, -1);

    // A wood box under it in the empty cell (col 2, row 0 region) holds it.
    auto box = entity(scene, kWoodBox, 64, 40, TestEntity::List::CollisionsOnly);
    box->width = 32;
    box->height = 24; // top at 64
    scene->barriers.push(box.get());
    auto onBox = entity(scene, kKey, 66, 90);
    for (int i = 0; i < 30; ++i) onBox->Drop();
    // Only a band is checked, since the exact resting height depends on the step that first met
    // the box.
    EXPECT_GE(onBox->y, 64);
    EXPECT_LT(onBox->y, 70);
}

TEST_F(TileGridTest, FallStopsAtTheMapsBottomEdge) {
    GameScene* scene = load("bare", 1); // nothing to stand on
    ASSERT_NE(scene, nullptr);
    auto faller = entity(scene, kKey, 10, 50);
    // More drops than the fall needs: further calls must leave y at exactly 0 and not carry the
    // entity below the map.
    for (int i = 0; i < 40; ++i) faller->Drop();
    EXPECT_FLOAT_EQ(faller->y, 0);
    EXPECT_FLOAT_EQ(faller->vy, -1);
    EXPECT_EQ(faller->dead, 2) << "anything but the hero leaves play there";
    EXPECT_EQ(faller->active, 0);

    auto hero = entity(scene, kHero, 40, 20);
    for (int i = 0; i < 40; ++i) hero->Drop();
    EXPECT_FLOAT_EQ(hero->y, 0);
    EXPECT_EQ(hero->dead, 1) << "the hero falling out of the map is caught";
    EXPECT_EQ(hero->active, 0);
}

} // namespace
