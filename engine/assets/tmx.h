// TMX maps (the Tiled editor's format), orthogonal and finite only: the map
// description as read from the file. TMXMap (tmx_map.h) is the node that
// draws it. Infinite maps and other orientations are refused.
//
// Coordinates: tile rows count from the top, as in the file. Objects are
// converted to the game's convention: origin at the map's bottom-left, y up,
// and (x, y) is the bottom-left corner of the object's rectangle.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/tmx_properties.h"
#include "engine/core/geometry.h"

namespace engine {

// The top bits of a tile id say how the tile is flipped; the rest is the id.
namespace tmx {
constexpr uint32_t kFlipHorizontal = 0x80000000u;
constexpr uint32_t kFlipVertical = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
constexpr uint32_t kRotatedHex = 0x10000000u;
constexpr uint32_t kFlagMask = kFlipHorizontal | kFlipVertical | kFlipDiagonal | kRotatedHex;
inline uint32_t gidOf(uint32_t raw) { return raw & ~kFlagMask; }
inline uint32_t flagsOf(uint32_t raw) { return raw & kFlagMask; }

// Bounds that keep a hostile file from asking for unbounded memory.
constexpr int64_t kMaxLayerTiles = 4 * 1024 * 1024;
constexpr int64_t kMaxMapTiles = 32 * 1024 * 1024; // all layers together
constexpr int kMaxLayers = 256;
constexpr int kMaxTilesets = 256;
} // namespace tmx

struct TMXTileInfo {
    uint32_t id = 0;      // local id in its tileset
    std::string type;     // "type" or "class"
    std::string image;    // image-collection tilesets: asset name
    Size imageSize;
    TMXProperties properties;
};

struct TMXTileset {
    uint32_t firstGid = 1;
    std::string name;
    std::string source;   // asset name of the .tsx, "" when embedded
    Size tileSize;
    int spacing = 0, margin = 0;
    int tileCount = 0, columns = 0;
    Vec2 tileOffset;      // drawing offset, in pixels, y down as written
    std::string image;    // asset name of the picture ("" for image collections)
    Size imageSize;
    TMXProperties properties;
    std::map<uint32_t, TMXTileInfo> tiles; // by local id

    bool isImageCollection() const { return image.empty(); }
    // The pixels of a local tile id in the tileset's picture (origin
    // top-left), or in its own picture for image collections.
    Rect tileRect(uint32_t localId) const;
    const TMXTileInfo* tile(uint32_t localId) const;
};

struct TMXTileLayerInfo {
    std::string name;
    int width = 0, height = 0;  // in tiles
    float opacity = 1;          // including enclosing groups
    bool visible = true;        // including enclosing groups
    Vec2 offset;                // pixels, y down as written, including groups
    TMXProperties properties;
    std::vector<uint32_t> tiles; // raw ids with flip bits, row-major from the top row
};

struct TMXObject {
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile, Text };
    int id = 0;
    std::string name;
    std::string type;       // "type", or "class" when the file writes that
    Shape shape = Shape::Rectangle;
    // Bottom-left corner, origin at the map's bottom-left, y up.
    float x = 0, y = 0;
    float width = 0, height = 0;
    float rotation = 0;
    uint32_t gid = 0;       // tile objects: id without flip bits
    uint32_t flags = 0;     // tile objects: the flip bits
    bool visible = true;
    TMXProperties properties;

    // The object as one key/value list, the way level code reads it:
    // "id", "name", "type", "x", "y", "width", "height" (positions as
    // integers) and then the custom properties. "" when absent.
    std::string value(std::string_view key) const;
};

struct TMXObjectGroup {
    std::string name;
    float opacity = 1;
    bool visible = true;
    Vec2 offset;            // pixels, y down as written; already applied to the objects
    TMXProperties properties;
    std::vector<TMXObject> objects;

    // The first object of that name, or null.
    const TMXObject* object(std::string_view objectName) const;
};

struct TMXMapInfo {
    std::string source;     // asset name of the .tmx ("" when parsed from text)
    int width = 0, height = 0;   // in tiles
    Size tileSize;
    TMXProperties properties;
    std::vector<TMXTileset> tilesets;          // ordered by firstGid
    std::vector<TMXTileLayerInfo> layers;      // drawing order, groups flattened
    std::vector<TMXObjectGroup> objectGroups;  // file order, groups flattened

    Size pixelSize() const { return {width * tileSize.width, height * tileSize.height}; }
    const TMXTileLayerInfo* layer(std::string_view name) const;
    const TMXObjectGroup* objectGroup(std::string_view name) const;
    // The tileset a tile id (flip bits allowed) belongs to, or null.
    const TMXTileset* tilesetFor(uint32_t gid) const;

    // Parses map text; mapName resolves external tilesets and pictures.
    // nullopt and one log line when malformed or not supported.
    static std::optional<TMXMapInfo> parse(std::string_view xml, const std::string& mapName);
    // Reads and parses a map asset.
    static std::optional<TMXMapInfo> load(const std::string& mapName);
};

} // namespace engine
