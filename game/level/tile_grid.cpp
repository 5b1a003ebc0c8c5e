// The level's tile grid: conversions between map positions (y up, origin at
// the bottom-left) and tile coordinates (row 0 at the top), the point probe
// every walker, faller and the path finder stands on, and the barrier test.
//
// The probe rules are exact on purpose: a point on a tile's top edge belongs
// to that tile, a point on the map's bottom line (y = 0) is outside, and a
// point with a negative x is outside although its column truncates to 0.
#include <climits>
#include <cmath>

#include "engine/assets/tmx_map.h"
#include "engine/scene/sprite_batch.h"
#include "game/level/game_scene.h"

namespace {

// Truncation toward zero that stays defined for any float.
int truncInt(float v) {
    if (std::isnan(v)) return INT_MIN;
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483520.0f) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

engine::Vec2 GameScene::tileCoordForposition(engine::Vec2 point) {
    if (!map) return {-1, -1};
    int tw = static_cast<int>(map->tileSize().width);
    int th = static_cast<int>(map->tileSize().height);
    if (tw <= 0 || th <= 0) return {-1, -1};
    int rows = map->mapHeight();
    int column = truncInt(point.x / static_cast<float>(tw));
    float d = static_cast<float>(th * rows) - point.y;
    if (d < 0) d = static_cast<float>(-th);
    int row = truncInt(d / static_cast<float>(th));
    return {static_cast<float>(column), static_cast<float>(row)};
}

engine::Vec2 GameScene::positionForTilecoord(engine::Vec2 tile) {
    if (!map) return {-1, -1};
    engine::Size ts = map->tileSize();
    float rows = static_cast<float>(map->mapHeight());
    return {tile.x * ts.width, (rows - tile.y - 1) * ts.height};
}

int GameScene::MapCollision(engine::Vec2 point) {
    if (!map) return kMapOutside;
    engine::Vec2 t = tileCoordForposition(point);
    int column = static_cast<int>(t.x), row = static_cast<int>(t.y);
    if (point.x < 0 || point.y < 0 || row < 0 || column < 0 || column > mapcols_ - 1 || row > maprows_ - 1)
        return kMapOutside;
    int flags = kMapEmpty;
    if (ladder_ && ladder_->tileGIDAt(column, row) != 0) flags = kMapLadder;
    if (floor_ && floor_->tileGIDAt(column, row) != 0) flags |= kMapFloor;
    if (door_ && door_->tileGIDAt(column, row) != 0) flags |= kMapDoor;
    return flags;
}

int GameScene::CheckBarriers(engine::Rect rect) {
    for (const auto& b : barriers) {
        if (!b->isVisible()) continue;
        if (b->GetBound().intersectsRect(rect)) return b->type;
    }
    return 0;
}

void GameScene::g_add(engine::Node* node, int z) {
    if (!node) return;
    if (rolebatch)
        rolebatch->addChild(node, z);
    else
        addChild(node, z);
}
