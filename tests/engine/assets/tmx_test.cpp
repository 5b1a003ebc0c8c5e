/*
 * Tests the TMX parser on its own, without nodes or drawing: layer data in each supported
 * encoding, refusals with their messages, and the fixture map's tilesets, layers, properties and
 * objects. The helpers at the top turn one list of tile ids into the forms a map file may use, and
 * mapWith() puts the result into a minimal map for TMXMapInfo::parse(). A refused map must give an
 * empty result and exactly one log line that says why. Layer offsets stay in the editor's downward
 * direction here, while object positions are already converted to a bottom-left origin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>
#include <zstd.h>

#include "asset_test_support.h"
#include "engine/assets/tmx.h"
#include "engine/core/log.h"
#include "tests/support/base64.h"

using namespace engine;

namespace {

class TmxTest : public AssetTest {};

// 3 x 2 ids with every flip bit combination that matters.
const std::vector<uint32_t> kIds = {1, 0, 0x80000002u, 0x40000003u, 0x20000001u, 0xE0000004u};

// TMX stores a binary layer as four bytes per id, lowest byte first. Shifting makes the result
// independent of the host: 0x80000002 becomes 02 00 00 80.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> out;
    for (uint32_t v : ids)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

using testsupport::base64;

// Compresses in one call. A window size of 15 makes zlib write its own header and checksum, and
// adding 16 to it selects a gzip wrapper instead.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& in, bool gzip) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, gzip ? 16 + 15 : 15, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the stream is set up, because it depends on those settings.
    // With room for the worst case, a single finishing call is enough and no output loop is
    // needed.
    std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 32);
    // The cast fits zlib's non-const input pointer; the library does not write through it.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // This calls zlib's function and not the wrapper itself: the z_stream argument brings the
    // global name into the lookup, and the argument types select it.
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::vector<uint8_t> zstd(const std::vector<uint8_t>& in) {
    // Reserves the worst case, then shrinks to the size actually written. The frame header also
    // records the unpacked size, which the "declares 28" case below depends on.
    std::vector<uint8_t> out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

// Joins the ids as unsigned decimals, so flip bits appear as large numbers: 0x80000002 is written
// as 2147483650.
std::string csv(const std::vector<uint32_t>& ids) {
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
    return s;
}

// Builds a map with one layer named floor, both of the same size. The data text is inserted as it
// stands, so a case may pass broken data or nothing at all, and mapAttrs lands inside the opening
// map tag.
std::string mapWith(const std::string& data, int w = 3, int h = 2, const std::string& mapAttrs = "") {
    return "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" tilewidth=\"16\" tileheight=\"16\" " + mapAttrs +
           "><layer name=\"floor\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" + data +
           "</layer></map>";
}

TEST_F(TmxTest, EveryLayerEncodingGivesTheSameIdsWithFlipBits) {
    std::string xmlTiles;
    // An empty cell is written as a tile element without a gid, so the reader has to supply the 0
    // itself.
    for (uint32_t v : kIds) xmlTiles += v ? "<tile gid=\"" + std::to_string(v) + "\"/>" : "<tile/>";
    auto raw = littleEndian(kIds);
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"xml", "<data>" + xmlTiles + "</data>"},
        {"csv", "<data encoding=\"csv\">\n" + csv(kIds) + "\n</data>"},
        {"base64", "<data encoding=\"base64\">\n   " + base64(raw) + "\n  </data>"},
        {"zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflate(raw, false)) + "</data>"},
        {"gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflate(raw, true)) + "</data>"},
        {"zstd", "<data encoding=\"base64\" compression=\"zstd\">" + base64(zstd(raw)) + "</data>"},
    };
    for (auto& c : cases) {
        auto map = TMXMapInfo::parse(mapWith(c.data), "maps/enc.tmx");
        ASSERT_TRUE(map) << c.name;
        const TMXTileLayerInfo* floor = map->layer("floor");
        ASSERT_TRUE(floor) << c.name;
        // Compares the raw ids, flip bits included. Masking is left to gidOf() and flagsOf(), so
        // the parser must not strip anything.
        EXPECT_EQ(floor->tiles, kIds) << c.name;
    }
    EXPECT_EQ(tmx::gidOf(0xE0000004u), 4u);
    EXPECT_EQ(tmx::flagsOf(0xE0000004u), tmx::kFlipHorizontal | tmx::kFlipVertical | tmx::kFlipDiagonal);
    EXPECT_EQ(tmx::gidOf(0x10000005u), 5u) << "the hexagonal rotation bit is masked too";
}

TEST_F(TmxTest, LayerDataOfTheWrongSizeIsRefused) {
    auto raw = littleEndian(kIds);
    // Seven ids are 28 bytes where a 3 by 2 layer needs 6 * 4 = 24.
    auto tooBig = littleEndian(std::vector<uint32_t>(7, 1));
    // A small stream that inflates far beyond the layer's size.
    auto bomb = deflate(std::vector<uint8_t>(1 << 20, 0), false);
    struct Case {
        const char* name;
        std::string data;
        const char* says;
    } cases[] = {
        {"csv short", "<data encoding=\"csv\">1,2,3</data>", "expected 6"},
        {"csv long", "<data encoding=\"csv\">1,2,3,4,5,6,7</data>", "more than 6"},
        {"csv junk", "<data encoding=\"csv\">1,2,x,4,5,6</data>", "CSV"},
        {"csv negative", "<data encoding=\"csv\">1,2,-3,4,5,6</data>", "CSV"},
        {"xml count", "<data><tile gid=\"1\"/></data>", "expected 6"},
        {"xml id", "<data><tile gid=\"1\"/><tile gid=\"a\"/><tile/><tile/><tile/><tile/></data>", "bad tile id"},
        {"base64 short", "<data encoding=\"base64\">" + base64(std::vector<uint8_t>(raw.begin(), raw.end() - 4)) + "</data>",
         "expected 24"},
        {"zlib long", "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflate(tooBig, false)) + "</data>",
         "larger than 24"},
        {"zlib bomb", "<data encoding=\"base64\" compression=\"zlib\">" + base64(bomb) + "</data>", "larger than 24"},
        {"gzip corrupt", "<data encoding=\"base64\" compression=\"gzip\">" + base64(std::vector<uint8_t>(30, 7)) + "</data>",
         "corrupt"},
        {"zstd long", "<data encoding=\"base64\" compression=\"zstd\">" + base64(zstd(tooBig)) + "</data>", "declares 28"},
        {"zstd corrupt", "<data encoding=\"base64\" compression=\"zstd\">" + base64(std::vector<uint8_t>(30, 7)) + "</data>",
         "zstd"},
        {"lz4", "<data encoding=\"base64\" compression=\"lz4\">AAAA</data>", "not supported"},
        {"hex", "<data encoding=\"hex\">00</data>", "not supported"},
        {"no data", "", "no <data>"},
        {"chunks", "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"3\" height=\"2\">1,2,3,4,5,6</chunk></data>",
         "infinite"},
    };
    for (auto& c : cases) {
        // The capture is renewed for each case, so a refusal that logs both the cause and a
        // follow-up message would be noticed as two lines.
        log::Capture cap;
        EXPECT_FALSE(TMXMapInfo::parse(mapWith(c.data), "maps/bad.tmx")) << c.name;
        // An assertion and not an expectation, because the failure text further down reads the
        // first line and needs it to exist.
        ASSERT_EQ(cap.lines().size(), 1u) << c.name;
        EXPECT_TRUE(cap.contains("tmx: maps/bad.tmx")) << c.name;
        EXPECT_TRUE(cap.contains(c.says)) << c.name << ": " << cap.lines()[0];
    }
}

TEST_F(TmxTest, UnsupportedMapsAreRefusedWithAClearLine) {
    // Six valid ids for a 3 by 2 map, so where it is used with that size the map's attributes are
    // the one thing left to refuse. In the huge case it does not match 3000 by 3000, and the size
    // must be rejected before the ids are counted.
    std::string csv6 = "<data encoding=\"csv\">1,2,3,4,5,6</data>";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"infinite", mapWith(csv6, 3, 2, "infinite=\"1\""), "infinite maps are not supported"},
        {"isometric", "<map orientation=\"isometric\" width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\"/>",
         "orientation 'isometric' is not supported"},
        {"hexagonal", "<map orientation=\"hexagonal\" width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\"/>",
         "orientation 'hexagonal'"},
        {"huge", mapWith(csv6, 3000, 3000), "too large"},
        {"zero width", mapWith(csv6, 0, 2), "width=\"0\""},
        {"no tile size", "<map width=\"3\" height=\"2\"/>", "needs width, height"},
        {"not a map", "<tileset name=\"x\"/>", "not <map>"},
        {"broken xml", "<map width=\"3\"", "malformed XML"},
        {"bad number", "<map width=\"3\" height=\"2\" tilewidth=\"1x\" tileheight=\"16\"/>", "tilewidth=\"1x\""},
    };
    for (auto& c : cases) {
        log::Capture cap;
        EXPECT_FALSE(TMXMapInfo::parse(c.text, "maps/x.tmx")) << c.name;
        ASSERT_EQ(cap.lines().size(), 1u) << c.name;
        // The expected text names the attribute and its value in several cases, so a map's author
        // can find the fault from the log alone.
        EXPECT_TRUE(cap.contains(c.says)) << c.name << ": " << cap.lines()[0];
    }
}

TEST_F(TmxTest, FixtureMapTilesetsLayersAndGroups) {
    auto map = TMXMapInfo::load("maps/level.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 4);
    EXPECT_EQ(map->height, 3);
    EXPECT_EQ(map->tileSize, Size(16, 16));
    EXPECT_EQ(map->pixelSize(), Size(64, 48));

    ASSERT_EQ(map->tilesets.size(), 3u);
    const TMXTileset& terrain = map->tilesets[0];
    EXPECT_EQ(terrain.source, "tilesets/terrain.tsx");
    EXPECT_EQ(terrain.image, "pictures/tiles.png") << "relative to the .tsx, not the map";
    EXPECT_EQ(terrain.columns, 4);
    EXPECT_TRUE(terrain.properties.getBool("solid"));
    // Tilesets number their tiles from 0. Tile 5 with four columns is column 1, row 1, hence (16,
    // 16).
    EXPECT_EQ(terrain.tileRect(5), Rect(16, 16, 16, 16));
    ASSERT_TRUE(terrain.tile(1));
    // The type and properties belong to local tile 1, which the map refers to as id 2 because this
    // tileset starts at 1.
    EXPECT_EQ(terrain.tile(1)->type, "ladder");
    EXPECT_EQ(terrain.tile(1)->properties.getInt("climb"), 2);

    const TMXTileset& props = map->tilesets[1];
    EXPECT_TRUE(props.isImageCollection());
    EXPECT_EQ(props.firstGid, 9u);
    EXPECT_EQ(props.tile(0)->image, "pictures/crate.png");
    EXPECT_EQ(props.tile(0)->type, "crate");
    // In an image collection each tile is a whole picture, so its rectangle starts at the origin
    // and has that picture's own size.
    EXPECT_EQ(props.tileRect(1), Rect(0, 0, 8, 40));
    EXPECT_EQ(map->tilesets[2].image, "pictures/wide.png");
    // Checks both sides of a boundary: 8 is the last id before the second tileset's first id of 9.
    // The 9 is given with a flip bit that has to be masked, and 0 means an empty cell, so it
    // belongs to no tileset.
    EXPECT_EQ(map->tilesetFor(8), &terrain);
    EXPECT_EQ(map->tilesetFor(0x80000009u), &props);
    EXPECT_EQ(map->tilesetFor(12), &map->tilesets[2]);
    EXPECT_FALSE(map->tilesetFor(0));

    // The layers inside groups appear in the same flat list as the others, in drawing order.
    ASSERT_EQ(map->layers.size(), 4u);
    EXPECT_EQ(map->layers[0].name, "floor");
    EXPECT_EQ(map->layers[1].name, "ladder");
    EXPECT_EQ(map->layers[2].name, "door");
    EXPECT_EQ(map->layers[3].name, "props");
    EXPECT_TRUE(map->layer("floor")->properties.getBool("collide"));
    // Group offsets add up, opacities multiply, a hidden group hides its layers.
    const TMXTileLayerInfo* ladder = map->layer("ladder");
    // The y value still points down here; the map node turns it into -5 when it places the layer.
    EXPECT_EQ(ladder->offset, Vec2(10, 5));
    EXPECT_FLOAT_EQ(ladder->opacity, 0.25f);
    EXPECT_TRUE(ladder->visible);
    const TMXTileLayerInfo* door = map->layer("door");
    EXPECT_EQ(door->offset, Vec2(8, 4));
    EXPECT_FLOAT_EQ(door->opacity, 0.5f);
    EXPECT_FALSE(door->visible);
    EXPECT_EQ(map->layer("floor")->offset, Vec2());
    EXPECT_FALSE(map->layer("scenery")) << "a group is not a tile layer";
}

TEST_F(TmxTest, TypedProperties) {
    auto map = TMXMapInfo::load("maps/level.tmx");
    ASSERT_TRUE(map);
    const TMXProperties& p = map->properties;
    EXPECT_EQ(p.getString("movetip"), "0") << "text as written";
    EXPECT_EQ(p.property("ismove")->type, TMXProperty::Type::Int);
    // The stored value is 0 and the fallback is 1, so a result of 0 proves the property was found.
    EXPECT_EQ(p.getInt("ismove", 1), 0);
    EXPECT_EQ(p.property("speed")->type, TMXProperty::Type::Float);
    EXPECT_DOUBLE_EQ(p.getFloat("speed"), 1.5);
    EXPECT_TRUE(p.getBool("dark"));
    // The packed colour has alpha in its top byte, followed by red, green and blue.
    EXPECT_EQ(p.getColor("tint"), 0xff102030u);
    EXPECT_EQ(p.property("music")->type, TMXProperty::Type::File);
    // A file property stays as written, unlike a tileset picture, whose path is resolved against
    // the file naming it. Callers have to resolve it themselves.
    EXPECT_EQ(p.getString("music"), "../music/level.mp3");
    EXPECT_EQ(p.property("target")->type, TMXProperty::Type::Object);
    // A reference to another object is read as that object's id number.
    EXPECT_EQ(p.getInt("target"), 3);
    EXPECT_EQ(p.getString("note"), "first line\nsecond line");
    EXPECT_FALSE(p.has("absent"));
    EXPECT_EQ(p.getInt("absent", 7), 7);
    // The property exists but holds text, so reading it as a number gives the fallback just as an
    // absent one does.
    EXPECT_EQ(p.getInt("note", 7), 7);
}

TEST_F(TmxTest, ObjectsAreConvertedToBottomLeftOrigin) {
    auto map = TMXMapInfo::load("maps/level.tmx");
    ASSERT_TRUE(map);
    const TMXObjectGroup* role = map->objectGroup("role");
    ASSERT_TRUE(role);
    ASSERT_EQ(role->objects.size(), 4u);

    // Map 48 px high. A rectangle at Tiled y 16, 32 high: bottom edge 48 px from the top.
    const TMXObject& hero = role->objects[0];
    EXPECT_EQ(hero.type, "hero");
    EXPECT_FLOAT_EQ(hero.x, 16);
    // The conversion is map height minus top minus object height: 48 - 16 - 32 = 0.
    EXPECT_FLOAT_EQ(hero.y, 0);
    // value() gives built-in fields and custom properties alike as text, and y is the converted
    // position, not the 16 stored in the file.
    EXPECT_EQ(hero.value("y"), "0");
    EXPECT_EQ(hero.value("height"), "32");

    const TMXObject& cook = role->objects[1];
    EXPECT_EQ(cook.type, "cook") << "the kind from class when type is absent";
    EXPECT_FLOAT_EQ(cook.y, 48 - 8 - 16);
    // The kind taken from class is also what value() reports under the name type.
    EXPECT_EQ(cook.value("type"), "cook");
    EXPECT_EQ(cook.value("x"), "32");
    EXPECT_EQ(cook.value("direction"), "1");
    EXPECT_EQ(cook.value("visible"), "1");
    // An unknown name gives an empty string, so value() alone cannot tell absent from empty.
    EXPECT_EQ(cook.value("absent"), "");

    // A tile object's (x, y) is already its bottom-left corner in Tiled.
    const TMXObject& box = role->objects[2];
    EXPECT_EQ(box.shape, TMXObject::Shape::Tile);
    // The flip bits are split off when the object is read, so the id can be used directly and the
    // flags stand apart.
    EXPECT_EQ(box.gid, 9u);
    EXPECT_EQ(box.flags, tmx::kFlipHorizontal);
    EXPECT_FLOAT_EQ(box.y, 0);
    // Compares addresses: the lookup by name returns the stored object itself, so the pointer is
    // tied to the group that holds it.
    EXPECT_EQ(role->object("box"), &box);

    const TMXObject& spot = role->objects[3];
    EXPECT_EQ(spot.shape, TMXObject::Shape::Point);
    EXPECT_FLOAT_EQ(spot.y, 48 - 20.4f);
    EXPECT_EQ(spot.value("x"), "11") << "positions as integers, rounded";
    // The y position is 48 - 20.4 = 27.6, which rounds to 28; cutting off the fraction would give
    // 27.
    EXPECT_EQ(spot.value("y"), "28");

    // Objects inside a group get the group's offset, as the editor shows them.
    const TMXObjectGroup* decorate = map->objectGroup("decorate");
    ASSERT_TRUE(decorate);
    EXPECT_EQ(decorate->offset, Vec2(8, 4));
    ASSERT_EQ(decorate->objects.size(), 1u);
    // The offset is already part of the object's coordinates, although the group keeps it as well.
    // Code that placed the object by adding the offset again would shift it twice.
    EXPECT_FLOAT_EQ(decorate->objects[0].x, 8);
    // The group moves the object 4 pixels down, from 20 to 24, before the origin is converted: 48
    // - 24 - 8 = 16.
    EXPECT_FLOAT_EQ(decorate->objects[0].y, 48 - (20 + 4) - 8);
}

TEST_F(TmxTest, MissingMapOrTilesetGivesOneLine) {
    for (const char* name : {"maps/none.tmx", "maps/missing_tileset.tmx", "maps/escape.tmx", "../level.tmx"}) {
        // One line is expected even when the fault lies in a tileset the map refers to, so a
        // failure must not be reported again at each level on the way out.
        log::Capture cap;
        EXPECT_FALSE(TMXMapInfo::load(name)) << name;
        EXPECT_EQ(cap.lines().size(), 1u) << name;
    }
}

} // namespace
