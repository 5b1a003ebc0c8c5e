/*
 * Grows a ladder by writing one tile per logic call into the map's "ladder" layer. step counts the
 * cells, picks the row and ends the growth, and it is part of the visited state.
 */
#include "game/mechanisms/e_ladder.h"

#include <cmath>

#include "engine/assets/tmx_map.h"
#include "engine/core/state_archive.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"

namespace {

// The first tile id of the tileset the layer draws from: that of its first
// non-empty cell, or the map's first tileset when the layer is empty.
uint32_t firstGidOf(const engine::TMXMap& map, const engine::TMXLayer& layer) {
    const auto& sets = map.tilesets();
    // In TMX an id of 0 means an empty cell, so 1 is the lowest usable one.
    if (sets.empty()) return 1;
    for (int row = 0; row < layer.layerHeight(); ++row) {
        for (int col = 0; col < layer.layerWidth(); ++col) {
            uint32_t gid = layer.tileGIDAt(col, row);
            if (gid == 0) continue;
            uint32_t first = sets.front().firstGid;
            // Relies on tilesets sorted by first id, so the last match wins: with firsts 1 and
            // 101, gid 120 gives 101.
            for (const auto& s : sets)
                if (s.firstGid <= gid) first = s.firstGid;
            return first;
        }
    }
    return sets.front().firstGid;
}

} // namespace

eLadder::eLadder(GameScene* owner) : Origin(owner) {
    type = kGrowingLadder;
    initFromFile("ladder.png");
    if (scene) scene->addChild(this, 1);
    objects.push(this);
}

int eLadder::logic(float) {
    if (step > 6) return 0;
    engine::TMXLayer* layer = scene && scene->map ? scene->map->layer("ladder") : nullptr;
    if (layer) {
        int col = static_cast<int>(x);
        // Rows count from the top, so climbing subtracts: y 10 fills row 10 at step 1 and row 5 at
        // step 6.
        int row = static_cast<int>(y) - (step - 1);
        layer->setTileGID(firstGidOf(*scene->map, *layer), col, row);
    }
    // Counts even without a ladder layer, so the object still goes.
    step += 1;
    return 1;
}

void eLadder::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("step", step);
}
