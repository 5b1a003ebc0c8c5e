/*
 * Answers questions about a parsed map without changing it: tile rectangles, object values as
 * text, and lookups by name or tile id. The pointers returned lead into the map's own containers,
 * so they last only as long as those stay unchanged; null means not found.
 */
#include <algorithm>
#include <cmath>

#include "engine/assets/tmx.h"

namespace engine {

Rect TMXTileset::tileRect(uint32_t localId) const {
    if (isImageCollection()) {
        const TMXTileInfo* t = tile(localId);
        return t ? Rect(0, 0, t->imageSize.width, t->imageSize.height) : Rect();
    }
    int cols = columns > 0 ? columns : 1;
    // An unknown column count was taken as 1 to avoid dividing by zero. With 4 columns, 32x32
    // tiles, margin 1 and spacing 2, local id 6 is column 2, row 1 and starts at (69, 35).
    uint32_t col = localId % static_cast<uint32_t>(cols);
    uint32_t row = localId / static_cast<uint32_t>(cols);
    return Rect(margin + float(col) * (tileSize.width + spacing), margin + float(row) * (tileSize.height + spacing),
                tileSize.width, tileSize.height);
}

const TMXTileInfo* TMXTileset::tile(uint32_t localId) const {
    auto it = tiles.find(localId);
    return it == tiles.end() ? nullptr : &it->second;
}

std::string TMXObject::value(std::string_view key) const {
    auto integer = [](float v) { return std::to_string(std::lround(v)); };
    if (key == "id") return std::to_string(id);
    // An empty name or type falls through to a custom property of that key.
    if (key == "name" && !name.empty()) return name;
    if (key == "type" && !type.empty()) return type;
    if (key == "x") return integer(x);
    if (key == "y") return integer(y);
    if (key == "width") return integer(width);
    if (key == "height") return integer(height);
    return properties.getString(key);
}

const TMXObject* TMXObjectGroup::object(std::string_view objectName) const {
    for (auto& o : objects)
        if (o.name == objectName) return &o;
    return nullptr;
}

const TMXTileLayerInfo* TMXMapInfo::layer(std::string_view name) const {
    for (auto& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

const TMXObjectGroup* TMXMapInfo::objectGroup(std::string_view name) const {
    for (auto& g : objectGroups)
        if (g.name == name) return &g;
    return nullptr;
}

const TMXTileset* TMXMapInfo::tilesetFor(uint32_t gid) const {
    gid = tmx::gidOf(gid);
    if (gid == 0) return nullptr;
    const TMXTileset* found = nullptr;
    // Relies on the order by firstGid. With first ids 1 and 101, id 100 belongs to the first
    // tileset and 101 to the second.
    for (auto& ts : tilesets) {
        if (ts.firstGid > gid) break;
        found = &ts;
    }
    return found;
}

} // namespace engine
