// The growing ladder of trigger 12312: six cells of column 23, rows 12 up to
// 7, one per frame, each at once a ladder to the probes; then it goes.
#include "engine/assets/tmx_map.h"
#include "tests/game/mechanisms/movers_fixture.h"

// Trigger 12312 is fired through a lever's TryTrigger, so the way from a trigger number to the new
// ladder is tested too.
TEST_F(MoversTest, Trigger12312GrowsSixLadderCellsOnePerFrameThenTheLadderGoes) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    engine::TMXLayer* layer = scene->map->layer("ladder");
    ASSERT_NE(layer, nullptr);
    auto lever = entity(scene, kKey, 100, kGround);
    lever->triggerid = 12312;
    lever->TryTrigger();
    ASSERT_FALSE(objects.empty());
    // The new ladder is expected at the end of objects, and the type check below catches a list
    // that ends in something else.
    Origin* ladder = objects[objects.size() - 1];
    ASSERT_EQ(ladder->type, kGrowingLadder);

    auto cellsSet = [&] {
        int n = 0;
        for (int row = 0; row < layer->layerHeight(); ++row)
            for (int col = 0; col < layer->layerWidth(); ++col)
                if (layer->tileGIDAt(col, row) != 0) ++n;
        return n;
    };
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        frames(1);
        // Growth runs upwards: frame 1 fills row 12 and frame 6 fills row 7.
        int row = 12 - (frame - 1);
        EXPECT_NE(layer->tileGIDAt(23, row), 0u);
        EXPECT_EQ(cellsSet(), frame) << "one cell per frame, nowhere else";
        engine::Vec2 cell = scene->positionForTilecoord({23, static_cast<float>(row)});
        EXPECT_TRUE(scene->MapCollision({cell.x + 16, cell.y + 16}) & kMapLadder);
        EXPECT_TRUE(listed(objects, ladder));
    }
    frames(1);
    EXPECT_EQ(cellsSet(), 6);
    // The ladder may already be freed here; listed compares addresses and never reads through the
    // pointer.
    EXPECT_FALSE(listed(objects, ladder)) << "gone in the seventh frame";
}
