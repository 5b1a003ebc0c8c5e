/*
 * Tests the map as a scene node: building it from a file or from parsed info, reading and changing
 * tiles, and what it finally draws. Drawing is observed by visiting a node with a renderer that
 * only records quads, so the checks compare source and destination rectangles, flips, colours and
 * textures without a window. Tile rows count from the top as in the editor, while node positions
 * count from the bottom, and many expected numbers come from that conversion. Tests with inline
 * maps register their textures first, because createFromInfo() looks the pictures up while
 * building.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "asset_test_support.h"
#include "engine/assets/tmx_map.h"
#include "engine/backend/renderer.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Keeps every quad it is asked to draw.
class RecordingRenderer : public Renderer {
public:
    // Kept in drawing order, which the tests rely on when they pick quads by index.
    std::vector<QuadCommand> quads;
    void beginFrame(const FrameInfo&) override {}
    void endFrame() override {}
    void drawQuad(const QuadCommand& q) override { quads.push_back(q); }
    void drawPolygon(const PolygonCommand&) override {}
    void drawText(const TextCommand&) override {}
    void beginClip(const ClipCommand&) override {}
    void beginClipContent() override {}
    void endClip() override {}
    Size measureText(std::string_view, float, std::string_view) override { return {}; }
};

// Visits the node with no transform and full opacity, so whatever offset or alpha shows up in the
// quads comes from the node itself. The quads hold plain texture pointers and do not keep the
// textures alive.
std::vector<QuadCommand> drawn(Node& node) {
    RecordingRenderer r;
    node.visit(r, AffineTransform::identity(), 1);
    return r.quads;
}

class TmxMapTest : public AssetTest {};

TEST_F(TmxMapTest, MapNodeHasOneChildPerTileLayer) {
    RefPtr<TMXMap> map = TMXMap::create("maps/level.tmx");
    ASSERT_TRUE(map);
    // Four columns and three rows of 16 pixel tiles.
    EXPECT_EQ(map->contentSize(), Size(64, 48));
    EXPECT_EQ(map->mapWidth(), 4);
    EXPECT_EQ(map->tileSize(), Size(16, 16));
    EXPECT_EQ(map->property("movetip"), "0");
    ASSERT_EQ(map->childCount(), 4u);
    const char* names[] = {"floor", "ladder", "door", "props"};
    for (size_t i = 0; i < 4; ++i) {
        auto* layer = dynamic_cast<TMXLayer*>(map->childAt(i));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->layerName(), names[i]);
        EXPECT_EQ(layer->zOrder(), static_cast<int>(i));
        EXPECT_EQ(map->layer(names[i]), layer);
    }
    EXPECT_FALSE(map->layer("scenery"));
    EXPECT_EQ(map->layer("ladder")->position(), Vec2(10, -5)) << "Tiled's offsets point down";
    // A layer opacity of 0.25 becomes 0.25 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(map->layer("ladder")->opacity(), 64);
    EXPECT_FALSE(map->layer("door")->isVisible());
    ASSERT_TRUE(map->objectGroup("role"));
    EXPECT_EQ(map->objectGroup("role")->objects.size(), 4u);
    // The id carries the horizontal flip bit, which must be masked before the lookup; it then
    // means tile 2, as on the next line.
    ASSERT_TRUE(map->tileProperties(0x80000002u));
    EXPECT_EQ(map->tileProperties(2)->getInt("climb"), 2);

    // The name lookup has to follow the child list, or it would hand out a pointer to a layer the
    // map no longer holds.
    map->removeChild(map->layer("door"));
    EXPECT_FALSE(map->layer("door")) << "a removed layer is no longer found";
}

TEST_F(TmxMapTest, TilesAreReadSetAndRemovedAtRunTime) {
    RefPtr<TMXMap> map = TMXMap::create("maps/level.tmx");
    ASSERT_TRUE(map);
    TMXLayer* floor = map->layer("floor");
    EXPECT_EQ(floor->tileGIDAt(3, 1), 2u) << "flip bits masked for lookups";
    EXPECT_EQ(floor->tileFlagsAt(3, 1), tmx::kFlipHorizontal);
    EXPECT_EQ(floor->tileGIDAt(0, 2), 1u);
    // An empty cell reads as 0, and so does a cell outside the layer, to the left or to the right,
    // so callers can probe neighbours without a bounds check.
    EXPECT_EQ(floor->tileGIDAt(0, 0), 0u);
    EXPECT_EQ(floor->tileGIDAt(-1, 0), 0u);
    EXPECT_EQ(floor->tileGIDAt(4, 0), 0u);
    // Row 2 is the last of three rows, so its bottom edge is at (3 - 1 - 2) * 16 = 0. Row 0 in the
    // next check is at (3 - 1 - 0) * 16 = 32.
    EXPECT_EQ(floor->positionAt(0, 2), Vec2(0, 0));
    EXPECT_EQ(floor->positionAt(3, 0), Vec2(48, 32));

    size_t before = drawn(*floor).size();
    EXPECT_EQ(before, 5u);
    floor->setTileGID(5, 0, 0);
    // The top bits travel with the id: 0x40000006 is tile 6 flipped vertically, and reading it
    // back splits it into id and flags.
    floor->setTileGID(0x40000006u, 1, 0);
    floor->removeTileAt(0, 2);
    EXPECT_EQ(floor->tileGIDAt(0, 0), 5u);
    EXPECT_EQ(floor->tileGIDAt(1, 0), 6u);
    EXPECT_EQ(floor->tileFlagsAt(1, 0), tmx::kFlipVertical);
    EXPECT_EQ(floor->tileGIDAt(0, 2), 0u);
    // Two empty cells were filled and one full cell was emptied, so 5 + 2 - 1 = 6 quads.
    EXPECT_EQ(drawn(*floor).size(), before + 1) << "drawing follows the changes";

    log::Capture cap;
    // Column 4 is one past the last column and row -1 is above the first. Unlike reads, writes
    // outside the layer are reported, once for each call.
    floor->setTileGID(3, 4, 0);
    floor->setTileGID(3, 0, -1);
    EXPECT_EQ(cap.count("outside"), 2);
}

TEST_F(TmxMapTest, TilesDrawFromTheirTilesetOnTheirCell) {
    RefPtr<TMXMap> map = TMXMap::create("maps/level.tmx");
    ASSERT_TRUE(map);
    auto quads = drawn(*map);
    // floor 5 + ladder 2 + props 2; the door layer is in a hidden group.
    ASSERT_EQ(quads.size(), 9u);
    // Fetched from the cache to compare pointers: the quads must use the shared texture and not a
    // second copy.
    const Texture* tiles = textures().find("pictures/tiles.png").get();
    ASSERT_TRUE(tiles);

    // Floor, row 1 column 3: id 2 mirrored.
    const QuadCommand& second = quads[0];
    EXPECT_EQ(second.texture, tiles);
    // Id 2 is the second tile of a tileset that starts at 1, so its source begins 16 pixels in.
    // The cell in row 1 has its bottom edge at (3 - 1 - 1) * 16 = 16.
    EXPECT_EQ(second.source, Rect(16, 0, 16, 16));
    EXPECT_EQ(second.dest, Rect(48, 16, 16, 16));
    EXPECT_TRUE(second.flipX);
    EXPECT_FALSE(second.flipY);
    // Floor, bottom row: ids 1..4 left to right.
    EXPECT_EQ(quads[1].dest, Rect(0, 0, 16, 16));
    // Id 4 is index 3, the last of the four columns, at 3 * 16 = 48.
    EXPECT_EQ(quads[4].source, Rect(48, 0, 16, 16));
    // Ladder layer: drawn with its offset and opacity.
    EXPECT_EQ(quads[5].transform.tx, 10);
    EXPECT_EQ(quads[5].transform.ty, -5);
    EXPECT_EQ(quads[5].color.a, 64);
    // Image-collection tiles, taller than a cell, stand on its bottom edge.
    const QuadCommand& crate = quads[7];
    EXPECT_EQ(crate.texture, textures().find("pictures/crate.png").get());
    EXPECT_EQ(crate.source, Rect(0, 0, 16, 24));
    // The cell is in row 0, whose bottom edge is at 32. The quad is 24 high and so reaches 56,
    // past the map's own height of 48, and must not be cut or squeezed to the cell.
    EXPECT_EQ(crate.dest, Rect(0, 32, 16, 24));
    EXPECT_EQ(quads[8].dest, Rect(32, 32, 8, 40));
}

TEST_F(TmxMapTest, FlipBitsDrawAsTheEditorShowsThem) {
    auto tex = make<Texture>("flip-tiles", Size(64, 32));
    // Registered under the name the inline map will ask for, so no file is needed.
    textures().add("flip.png", tex);
    // Tiled: the diagonal flip (a transpose) first, then horizontal, then vertical.
    auto expectedUv = [](uint32_t flags, float s, float t) {
        // Works backwards, from a corner on screen to the texel seen there, so the flips are
        // undone in reverse: the mirrors first, the transpose last. Swapping that order would give
        // wrong answers for tiles that combine the diagonal flip with one mirror.
        if (flags & tmx::kFlipHorizontal) s = 1 - s;
        if (flags & tmx::kFlipVertical) t = 1 - t;
        Vec2 texel = (flags & tmx::kFlipDiagonal) ? Vec2(t, s) : Vec2(s, t);
        // Tile 6 is index 5 in a sheet of four columns, so it sits in column 1, row 1 and starts
        // at pixel (16, 16) of the 64 by 32 picture.
        return Vec2((16 + texel.x * 16) / 64, (16 + texel.y * 16) / 32);
    };
    // Runs through all eight combinations of the three flip bits, since errors tend to show where
    // the diagonal flip meets a mirror.
    for (uint32_t bits = 0; bits < 8; ++bits) {
        uint32_t flags = ((bits & 1) ? tmx::kFlipHorizontal : 0) | ((bits & 2) ? tmx::kFlipVertical : 0) |
                         ((bits & 4) ? tmx::kFlipDiagonal : 0);
        std::string text = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
                           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" columns=\"4\">"
                           "<image source=\"flip.png\" width=\"64\" height=\"32\"/></tileset>"
                           "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"csv\">" +
                           std::to_string(6u | flags) + "</data></layer></map>";
        // The map name has no folder, so the tileset's flip.png resolves to the very name
        // registered above.
        auto info = TMXMapInfo::parse(text, "flip.tmx");
        ASSERT_TRUE(info);
        auto map = TMXMap::createFromInfo(std::move(*info));
        auto quads = drawn(*map);
        ASSERT_EQ(quads.size(), 1u);
        QuadVertex v[4];
        quadVertices(quads[0], v);
        // Corners bottom-left, bottom-right, top-right, top-left; t grows downwards.
        const float corners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            Vec2 want = expectedUv(flags, corners[i][0], corners[i][1]);
            // Compared with a tolerance because the coordinates are floating-point fractions
            // reached by two different calculations.
            EXPECT_NEAR(v[i].uv.x, want.x, 1e-5) << "flags " << bits << " corner " << i;
            EXPECT_NEAR(v[i].uv.y, want.y, 1e-5) << "flags " << bits << " corner " << i;
        }
    }
}

TEST_F(TmxMapTest, MissingTilesetPictureStillGivesAMap) {
    std::string text = "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
                       "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" columns=\"4\">"
                       "<image source=\"gone.png\" width=\"64\" height=\"32\"/></tileset>"
                       "<layer name=\"floor\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer></map>";
    // Parsing does not need the picture to exist; it only resolves its path against the map's
    // folder, giving maps/gone.png. The capture starts afterwards, so the single line comes from
    // building the node.
    auto info = TMXMapInfo::parse(text, "maps/gone.tmx");
    ASSERT_TRUE(info);
    log::Capture cap;
    auto map = TMXMap::createFromInfo(std::move(*info));
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("maps/gone.png"));
    EXPECT_EQ(map->layer("floor")->tileGIDAt(1, 0), 2u) << "the game still reads its tiles";
    // The tile ids stay, but with no texture there is nothing to draw.
    EXPECT_TRUE(drawn(*map).empty());

    cap.clear();
    EXPECT_FALSE(TMXMap::create("maps/none.tmx"));
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(TmxMapTest, ALayerTakesANewPictureAtRunTime) {
    textures().add("sign.png", make<Texture>("sign.png", Size(64, 32)));
    auto next = make<Texture>("sign-2.png", Size(32, 16));
    std::string text = "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
                       "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" columns=\"4\">"
                       "<image source=\"sign.png\" width=\"64\" height=\"32\"/></tileset>"
                       "<layer name=\"maptip\" width=\"2\" height=\"1\"><data encoding=\"csv\">2,6</data></layer>"
                       "<layer name=\"floor\" width=\"2\" height=\"1\"><data encoding=\"csv\">2,0</data></layer></map>";
    auto info = TMXMapInfo::parse(text, "sign.tmx");
    ASSERT_TRUE(info);
    auto map = TMXMap::createFromInfo(std::move(*info));
    TMXLayer* tip = map->layer("maptip");
    // Both layers begin with this texture, so it serves as the reference for what must change and
    // what must not.
    const Texture* own = textures().find("sign.png").get();
    ASSERT_TRUE(own);
    // Confirms that both tiles are drawn before the swap, so the single quad later is caused by
    // the new picture.
    ASSERT_EQ(drawn(*tip).size(), 2u);

    // The tile rectangles still follow the tileset's own layout, four columns of 16 pixels, and
    // are not worked out again for the narrower picture. Tile 6 starts at y 16, exactly where the
    // new picture ends.
    tip->setTexture(next);
    auto quads = drawn(*tip);
    // Tile 2 keeps its rectangle, now cut from the new picture; tile 6 lies
    // below the new picture's 16 rows and is not drawn.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, next.get());
    EXPECT_EQ(quads[0].source, Rect(16, 0, 16, 16));
    EXPECT_EQ(quads[0].dest, Rect(0, 0, 16, 16));
    EXPECT_EQ(tip->texture(), next.get());
    EXPECT_NE(tip->describe().find("sign-2.png"), std::string::npos);
    auto floor = drawn(*map->layer("floor"));
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_EQ(floor[0].texture, own) << "the other layers keep their pictures";

    // Null takes the replacement away and returns the layer to its tileset's picture. Both tiles
    // are drawn again, so the tile left out earlier was skipped while drawing and not removed from
    // the layer.
    tip->setTexture(nullptr);
    quads = drawn(*tip);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, own);
    EXPECT_EQ(quads[1].texture, own);
}

} // namespace
