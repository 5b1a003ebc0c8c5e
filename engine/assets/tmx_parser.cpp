// Reads TMX maps and TSX tilesets into TMXMapInfo. Every failure is
// collected as the first error text and logged once by the caller, so a bad
// map gives exactly one log line.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/assets/detail/tmx_tile_data.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/tmx.h"
#include "engine/assets/xml.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Turns the text of a map into a checked TMXMapInfo, or into nothing at the first problem. load()
// reads the asset and hands its bytes to parse(), which checks the root element, reads the
// tilesets and then walks the layers. One Context passes by reference through the helpers and
// carries the map's name, its height in pixels, the running tile count and the error. A helper
// that can fail returns false with a text in it, and its callers stop and pass the false up.
// parse() must set the height before the layers are read, because objects need it to turn y
// around.
struct Context {
    // Relative paths of tilesets, and of pictures in tilesets written inside the map, start from
    // this name.
    std::string mapName;
    std::string error;
    float mapPixelHeight = 0;
    // Cells of all tile layers accepted so far, those inside groups included; held against
    // tmx::kMaxMapTiles.
    int64_t totalTiles = 0;

    // Returns false so that a caller can write return ctx.fail(...). A text already present stays,
    // so the cause found first wins. Code that wants to add context to it has to edit error
    // directly.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
};

// What enclosing group layers pass on to the layers inside.
struct Inherited {
    // In the file's pixels with y down, summed over the enclosing groups.
    Vec2 offset;
    float opacity = 1;
    bool visible = true;
};

// The whole text has to be a number within lo..hi, so "12px", " 12" and an empty value fail and
// leave out unchanged. The fallback for an absent attribute is not held against the range: parse()
// passes 0 for sizes whose minimum is 1 and tests for their presence itself.
bool readInt(const xml::Element& e, std::string_view key, int64_t& out, int64_t fallback, int64_t lo, int64_t hi,
             Context& ctx) {
    const std::string* v = e.attribute(key);
    if (!v) {
        out = fallback;
        return true;
    }
    int64_t n = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec != std::errc() || end != v->data() + v->size() || n < lo || n > hi)
        return ctx.fail("<" + e.name + "> " + std::string(key) + "=\"" + v->substr(0, 20) + "\" is not valid");
    out = n;
    return true;
}

// Range checking happens in 64 bits, before the cast. Since lo, hi and fallback are ints, the cast
// cannot lose anything.
bool readInt(const xml::Element& e, std::string_view key, int& out, int fallback, int lo, int hi, Context& ctx) {
    int64_t n = 0;
    if (!readInt(e, key, n, fallback, lo, hi, ctx)) return false;
    out = static_cast<int>(n);
    return true;
}

// Same contract as readInt, with a fixed limit of 1e8 either way. The isfinite test is needed
// because from_chars accepts "inf" and "nan", and a NaN would pass the size comparison.
bool readFloat(const xml::Element& e, std::string_view key, float& out, float fallback, Context& ctx) {
    const std::string* v = e.attribute(key);
    if (!v) {
        out = fallback;
        return true;
    }
    double d = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), d);
    if (ec != std::errc() || end != v->data() + v->size() || !std::isfinite(d) || std::fabs(d) > 1e8)
        return ctx.fail("<" + e.name + "> " + std::string(key) + "=\"" + v->substr(0, 20) + "\" is not valid");
    out = static_cast<float>(d);
    return true;
}

// Cannot fail: any text other than "0" and "false" counts as true, even an empty one.
bool readBool(const xml::Element& e, std::string_view key, bool fallback) {
    const std::string* v = e.attribute(key);
    if (!v) return fallback;
    return *v != "0" && *v != "false";
}

// An absent or unknown type becomes String, so it never makes a map fail.
TMXProperty::Type propertyType(const std::string& t) {
    if (t == "int") return TMXProperty::Type::Int;
    if (t == "float") return TMXProperty::Type::Float;
    if (t == "bool") return TMXProperty::Type::Bool;
    if (t == "color") return TMXProperty::Type::Color;
    if (t == "file") return TMXProperty::Type::File;
    if (t == "object") return TMXProperty::Type::Object;
    if (t == "class") return TMXProperty::Type::Class;
    return TMXProperty::Type::String;
}

// Adds the owner's properties to out. Entries without a name are dropped, and a repeated name
// keeps its last value because set() replaces.
void readProperties(const xml::Element& owner, TMXProperties& out) {
    const xml::Element* props = owner.child("properties");
    if (!props) return;
    for (auto& p : props->children) {
        if (p.name != "property") continue;
        TMXProperty prop;
        prop.name = p.attributeOr("name");
        prop.type = propertyType(p.attributeOr("type"));
        // Multi-line strings are written as the element's text.
        const std::string* value = p.attribute("value");
        // An attribute that is present but empty still wins over the element's text.
        prop.value = value ? *value : p.text;
        if (!prop.name.empty()) out.set(std::move(prop));
    }
}

// Resolves the picture's asset name and takes its size from the attributes alone; the picture
// itself is not opened. An absent width or height gives 0.
bool readImage(const xml::Element& img, const std::string& base, std::string& file, Size& size, Context& ctx) {
    const std::string* source = img.attribute("source");
    if (!source || source->empty()) return ctx.fail("<image> without source");
    file = path::joinRelative(base, *source);
    if (file.empty()) return ctx.fail("image '" + source->substr(0, 80) + "' is outside the asset root");
    int w = 0, h = 0;
    if (!readInt(img, "width", w, 0, 0, 1 << 16, ctx) || !readInt(img, "height", h, 0, 0, 1 << 16, ctx)) return false;
    size = Size(float(w), float(h));
    return true;
}

// Reads a <tileset> element; base is the asset its relative paths start from.
bool readTilesetBody(const xml::Element& e, const std::string& base, TMXTileset& ts, Context& ctx) {
    ts.name = e.attributeOr("name");
    int tw = 0, th = 0;
    if (!readInt(e, "tilewidth", tw, 0, 0, 1 << 16, ctx) || !readInt(e, "tileheight", th, 0, 0, 1 << 16, ctx) ||
        !readInt(e, "spacing", ts.spacing, 0, 0, 1 << 16, ctx) || !readInt(e, "margin", ts.margin, 0, 0, 1 << 16, ctx) ||
        !readInt(e, "tilecount", ts.tileCount, 0, 0, 1 << 28, ctx) ||
        !readInt(e, "columns", ts.columns, 0, 0, 1 << 16, ctx))
        return false;
    ts.tileSize = Size(float(tw), float(th));
    readProperties(e, ts.properties);
    for (auto& c : e.children) {
        if (c.name == "tileoffset") {
            if (!readFloat(c, "x", ts.tileOffset.x, 0, ctx) || !readFloat(c, "y", ts.tileOffset.y, 0, ctx)) return false;
        } else if (c.name == "image") {
            if (!readImage(c, base, ts.image, ts.imageSize, ctx)) return false;
        } else if (c.name == "tile") {
            TMXTileInfo tile;
            int64_t id = 0;
            if (!c.attribute("id")) return ctx.fail("<tile> in tileset without id");
            if (!readInt(c, "id", id, 0, 0, (1 << 28) - 1, ctx)) return false;
            tile.id = static_cast<uint32_t>(id);
            tile.type = c.attributeOr("type");
            if (tile.type.empty()) tile.type = c.attributeOr("class");
            readProperties(c, tile.properties);
            if (const xml::Element* img = c.child("image"))
                if (!readImage(*img, base, tile.image, tile.imageSize, ctx)) return false;
            // A second <tile> with the same id replaces the first one completely.
            ts.tiles[tile.id] = std::move(tile);
        }
    }
    // Derives the column count when the file gives none. It waits until the loop is done because
    // it needs the picture's width; if that is 0 too, columns stays 0.
    if (ts.columns == 0 && !ts.image.empty() && ts.imageSize.width > 0 && tw > 0) {
        // n columns fill n * tw + (n - 1) * spacing, so adding one more spacing makes the width
        // divide evenly. Width 136, margin 1, spacing 2 and tiles of 32 give 136 - 2 + 2 = 136,
        // and 136 / 34 = 4 columns; without the added spacing, 134 / 34 would give 3.
        int usable = static_cast<int>(ts.imageSize.width) - 2 * ts.margin + ts.spacing;
        ts.columns = std::max(0, usable / (tw + ts.spacing));
    }
    return true;
}

// Reads a tileset written in the map or in a file of its own. firstgid comes from the map's
// element in both cases, since it says where this map places the tileset's ids.
bool readTileset(const xml::Element& e, TMXMapInfo& map, Context& ctx) {
    if (static_cast<int>(map.tilesets.size()) >= tmx::kMaxTilesets) return ctx.fail("too many tilesets");
    TMXTileset ts;
    int64_t first = 0;
    if (!e.attribute("firstgid")) return ctx.fail("<tileset> without firstgid");
    // The upper limit is the largest id left once the flip bits are masked off.
    if (!readInt(e, "firstgid", first, 1, 1, tmx::gidOf(0xFFFFFFFFu), ctx)) return false;
    ts.firstGid = static_cast<uint32_t>(first);
    const std::string* source = e.attribute("source");
    if (!source) {
        if (!readTilesetBody(e, ctx.mapName, ts, ctx)) return false;
    } else {
        ts.source = path::joinRelative(ctx.mapName, *source);
        if (ts.source.empty()) return ctx.fail("tileset '" + source->substr(0, 80) + "' is outside the asset root");
        std::string full = files().fullPath(ts.source);
        auto bytes = full.empty() ? std::nullopt : readFile(full);
        if (!bytes) return ctx.fail("tileset '" + ts.source + "' is missing");
        std::string xmlError;
        auto doc = xml::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &xmlError);
        if (!doc) return ctx.fail("tileset '" + ts.source + "': malformed XML: " + xmlError);
        if (doc->name != "tileset") return ctx.fail("tileset '" + ts.source + "' has no <tileset> root");
        // The base is now the tileset's own name, so its pictures are found relative to the
        // tileset and not to the map.
        if (!readTilesetBody(*doc, ts.source, ts, ctx)) {
            // Writes to error directly, since fail() would keep the text that is already there.
            ctx.error = "tileset '" + ts.source + "': " + ctx.error;
            return false;
        }
    }
    map.tilesets.push_back(std::move(ts));
    return true;
}

// Reads what layers, object groups and groups share, and combines it with what the enclosing
// groups pass on: opacities multiply, offsets add up, and one hidden group hides everything
// inside. A layer of opacity 0.5 in a group of 0.5 ends at 0.25.
bool readLayerCommon(const xml::Element& e, const Inherited& in, std::string& name, float& opacity, bool& visible,
                     Vec2& offset, Context& ctx) {
    name = e.attributeOr("name");
    float ox = 0, oy = 0;
    if (!readFloat(e, "opacity", opacity, 1, ctx) || !readFloat(e, "offsetx", ox, 0, ctx) ||
        !readFloat(e, "offsety", oy, 0, ctx))
        return false;
    // Clamping before the multiplication keeps the result within 0..1 at any depth of nesting.
    opacity = std::clamp(opacity, 0.0f, 1.0f) * in.opacity;
    visible = readBool(e, "visible", true) && in.visible;
    offset = Vec2(in.offset.x + ox, in.offset.y + oy);
    return true;
}

bool readTileLayer(const xml::Element& e, const Inherited& in, TMXMapInfo& map, Context& ctx) {
    // Tile layers and object groups share one limit; plain groups do not count towards it.
    if (static_cast<int>(map.layers.size() + map.objectGroups.size()) >= tmx::kMaxLayers)
        return ctx.fail("too many layers");
    TMXTileLayerInfo layer;
    if (!readLayerCommon(e, in, layer.name, layer.opacity, layer.visible, layer.offset, ctx)) return false;
    if (!readInt(e, "width", layer.width, map.width, 1, 1 << 16, ctx) ||
        !readInt(e, "height", layer.height, map.height, 1, 1 << 16, ctx))
        return false;
    // The product is taken in 64 bits because two sides of 65536 would overflow an int. Both
    // limits are tested before decoding, so an oversized layer is refused before its data is
    // touched.
    int64_t count = int64_t(layer.width) * layer.height;
    if (count > tmx::kMaxLayerTiles) return ctx.fail("layer '" + layer.name + "' is too large");
    if (ctx.totalTiles + count > tmx::kMaxMapTiles) return ctx.fail("the map's layers hold too many tiles");
    ctx.totalTiles += count;
    readProperties(e, layer.properties);
    const xml::Element* data = e.child("data");
    if (!data) return ctx.fail("layer '" + layer.name + "' has no <data>");
    std::string why;
    auto tiles = detail::decodeTileData(*data, count, why);
    if (!tiles) return ctx.fail("layer '" + layer.name + "': " + why);
    layer.tiles = std::move(*tiles);
    map.layers.push_back(std::move(layer));
    return true;
}

// offset is the group's total offset in file pixels; it goes into the object's position here.
bool readObject(const xml::Element& e, const Vec2& offset, TMXObject& o, Context& ctx) {
    int64_t id = 0, gid = 0;
    // gid may use all 32 bits because the top ones hold the flips; it is split into id and flags
    // below.
    if (!readInt(e, "id", id, 0, 0, INT32_MAX, ctx) || !readInt(e, "gid", gid, 0, 0, 0xFFFFFFFFll, ctx)) return false;
    o.id = static_cast<int>(id);
    o.name = e.attributeOr("name");
    o.type = e.attributeOr("type");
    if (o.type.empty()) o.type = e.attributeOr("class");
    float x = 0, y = 0;
    if (!readFloat(e, "x", x, 0, ctx) || !readFloat(e, "y", y, 0, ctx) || !readFloat(e, "width", o.width, 0, ctx) ||
        !readFloat(e, "height", o.height, 0, ctx) || !readFloat(e, "rotation", o.rotation, 0, ctx))
        return false;
    o.visible = readBool(e, "visible", true);
    o.gid = tmx::gidOf(static_cast<uint32_t>(gid));
    o.flags = tmx::flagsOf(static_cast<uint32_t>(gid));
    // A tile id outranks any child element, and the first matching child decides the rest. With no
    // match, shape keeps its default.
    if (gid) o.shape = TMXObject::Shape::Tile;
    else if (e.child("ellipse")) o.shape = TMXObject::Shape::Ellipse;
    else if (e.child("point")) o.shape = TMXObject::Shape::Point;
    else if (e.child("polygon")) o.shape = TMXObject::Shape::Polygon;
    else if (e.child("polyline")) o.shape = TMXObject::Shape::Polyline;
    else if (e.child("text")) o.shape = TMXObject::Shape::Text;
    readProperties(e, o.properties);
    // Tiled measures y down from the top; a tile object's (x, y) is already
    // its bottom-left corner, every other shape's is its top-left.
    x += offset.x;
    // The offset is added while y still points down; after the flip it would have to be
    // subtracted.
    y += offset.y;
    bool anchoredAtBottom = o.shape == TMXObject::Shape::Tile || o.shape == TMXObject::Shape::Point;
    o.x = x;
    // In a map 320 pixels high, a rectangle at y 32 with height 64 gets 320 - 32 - 64 = 224, its
    // bottom edge. A tile object at y 32 gets 288.
    o.y = ctx.mapPixelHeight - y - (anchoredAtBottom ? 0 : o.height);
    return true;
}

bool readObjectGroup(const xml::Element& e, const Inherited& in, TMXMapInfo& map, Context& ctx) {
    if (static_cast<int>(map.layers.size() + map.objectGroups.size()) >= tmx::kMaxLayers)
        return ctx.fail("too many layers");
    TMXObjectGroup group;
    if (!readLayerCommon(e, in, group.name, group.opacity, group.visible, group.offset, ctx)) return false;
    readProperties(e, group.properties);
    for (auto& c : e.children) {
        if (c.name != "object") continue;
        TMXObject o;
        if (!readObject(c, group.offset, o, ctx)) {
            ctx.error = "object group '" + group.name + "': " + ctx.error;
            return false;
        }
        group.objects.push_back(std::move(o));
    }
    map.objectGroups.push_back(std::move(group));
    return true;
}

// Walks depth first in file order, so nested groups come out as one flat list of tile layers and
// one of object groups. Elements of other names are skipped without an error.
bool readLayers(const xml::Element& parent, const Inherited& in, TMXMapInfo& map, Context& ctx) {
    for (auto& c : parent.children) {
        bool ok = true;
        if (c.name == "layer") {
            ok = readTileLayer(c, in, map, ctx);
        } else if (c.name == "objectgroup") {
            ok = readObjectGroup(c, in, map, ctx);
        } else if (c.name == "group") {
            // Filled with the group's values already combined with those of its parents, so each
            // level only has to look one step up.
            Inherited inner;
            std::string name;
            ok = readLayerCommon(c, in, name, inner.opacity, inner.visible, inner.offset, ctx) &&
                 readLayers(c, inner, map, ctx);
        }
        // Image layers and editor settings are not drawn by us.
        if (!ok) return false;
    }
    return true;
}

} // namespace

// Problems with the root element are logged on the spot; later ones go through ctx and reach the
// single warning near the end. An empty mapName is shown as "text" in the log.
std::optional<TMXMapInfo> TMXMapInfo::parse(std::string_view text, const std::string& mapName) {
    const char* shownName = mapName.empty() ? "text" : mapName.c_str();
    std::string xmlError;
    auto doc = xml::parse(text, &xmlError);
    if (!doc) {
        log::warn("tmx: %s: malformed XML: %s", shownName, xmlError.c_str());
        return std::nullopt;
    }
    if (doc->name != "map") {
        log::warn("tmx: %s: root element is <%s>, not <map>", shownName, doc->name.substr(0, 40).c_str());
        return std::nullopt;
    }
    std::string orientation = doc->attributeOr("orientation", "orthogonal");
    if (orientation != "orthogonal") {
        log::warn("tmx: %s: orientation '%s' is not supported (orthogonal maps only)", shownName,
                  orientation.substr(0, 40).c_str());
        return std::nullopt;
    }
    if (readBool(*doc, "infinite", false)) {
        log::warn("tmx: %s: infinite maps are not supported", shownName);
        return std::nullopt;
    }
    Context ctx;
    ctx.mapName = mapName;
    TMXMapInfo map;
    map.source = mapName;
    int tw = 0, th = 0;
    bool ok = readInt(*doc, "width", map.width, 0, 1, 1 << 16, ctx) &&
              readInt(*doc, "height", map.height, 0, 1, 1 << 16, ctx) &&
              readInt(*doc, "tilewidth", tw, 0, 1, 1 << 12, ctx) &&
              readInt(*doc, "tileheight", th, 0, 1, 1 << 12, ctx);
    // Catches absent attributes, which readInt let through as 0.
    if (ok && (!doc->attribute("width") || !doc->attribute("height") || !doc->attribute("tilewidth") ||
               !doc->attribute("tileheight")))
        ok = ctx.fail("<map> needs width, height, tilewidth and tileheight");
    if (ok && int64_t(map.width) * map.height > tmx::kMaxLayerTiles)
        ok = ctx.fail("map of " + std::to_string(map.width) + " x " + std::to_string(map.height) + " tiles is too large");
    if (ok) {
        map.tileSize = Size(float(tw), float(th));
        // readObject subtracts from this height, so it has to be set before readLayers runs.
        ctx.mapPixelHeight = map.pixelSize().height;
        readProperties(*doc, map.properties);
        for (auto& c : doc->children) {
            if (c.name == "tileset" && !readTileset(c, map, ctx)) {
                ok = false;
                break;
            }
        }
    }
    if (ok) ok = readLayers(*doc, Inherited(), map, ctx);
    if (!ok) {
        log::warn("tmx: %s: %s", shownName, ctx.error.c_str());
        return std::nullopt;
    }
    // Files may list tilesets in any order, but TMXTilesetTextures expects them by firstGid. Equal
    // values keep their file order.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const TMXTileset& a, const TMXTileset& b) { return a.firstGid < b.firstGid; });
    return map;
}

// The name is checked before any path is built from it. An empty full path and an unreadable file
// are both reported as a missing map.
std::optional<TMXMapInfo> TMXMapInfo::load(const std::string& mapName) {
    if (!path::isSafeAssetName(mapName)) {
        log::warn("tmx: %s: refused map name (outside the asset root)", mapName.c_str());
        return std::nullopt;
    }
    std::string full = files().fullPath(mapName);
    auto bytes = full.empty() ? std::nullopt : readFile(full);
    if (!bytes) {
        log::warn("tmx: %s: missing map", mapName.c_str());
        return std::nullopt;
    }
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), mapName);
}

} // namespace engine
