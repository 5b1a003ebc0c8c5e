// A whole engine scene - a colour layer, a tile map, sprites (flipped,
// turned, batched), a label - drawn by the director through the SDL backend
// in a window on SDL's offscreen video driver with the software renderer,
// written to a PNG and probed where each part must be.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/file_utils.h"
#include "engine/assets/tmx_map.h"
#include "engine/director/director.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch.h"
#include "sdl_test_support.h"

using namespace engine;
using sdltest::near;
using sdltest::str;

namespace {

// The colours lie so far apart that the tolerance of 4 used by the probes below cannot take one
// for another.
constexpr Color4 kSky{10, 20, 30, 255}, kRed{255, 0, 0, 255}, kYellow{255, 220, 0, 255},
    kMagenta{200, 0, 200, 255}, kGreen{0, 200, 0, 255}, kBlue{0, 0, 230, 255};

// Tile 1 yellow, tile 2 magenta; row 0 is the map's top row.
constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="2" columns="2">
  <image source="tiles.png" width="64" height="32"/>
 </tileset>
 <layer id="1" name="floor" width="4" height="2">
  <data encoding="csv">
1,2,0,0,
2,1,0,0
  </data>
 </layer>
</map>
)";

// Files are written first, then the scene is built from them, drawn by one tick, saved and probed.
// The last lines undo the changes to the shared director and asset root, so that later tests start
// from the old state.
TEST(Screenshot, EveryKindOfNodeLandsWhereItBelongs) {
    // Has to come before createWindow, because SDL picks its video driver when its video part
    // starts.
    sdltest::useVirtualDrivers();
    sdltest::TempFolder folder("tovel-screenshot");
    // Two 32 x 32 tiles side by side: x 0..31 becomes tile 1 and x 32..63 tile 2, as the map's
    // firstgid of 1 and two columns number them.
    ASSERT_TRUE(sdltest::writePng(folder.file("tiles.png"), 64, 32, [](int x, int) { return x < 32 ? kYellow : kMagenta; }));
    // Left half green, right half blue.
    ASSERT_TRUE(sdltest::writePng(folder.file("hero.png"), 20, 20, [](int x, int) { return x < 10 ? kGreen : kBlue; }));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // TMXMap::create reads the map.
    std::ofstream(folder.file("map.tmx")) << kMap;
    std::string savedRoot = files().assetRoot();
    files().setAssetRoot(folder.path());

    std::string why;
    sdl::SdlCanvas::WindowOptions wo;
    wo.hidden = true;
    wo.software = true;
    auto window = sdl::SdlCanvas::createWindow(wo, &why);
    ASSERT_TRUE(window) << why;
    EXPECT_TRUE(window->isSoftware());
    // Declared after window, so it is destroyed first; it draws through the SDL renderer it gets
    // from window.
    sdl::SdlRenderer renderer(window->renderer());
    Director& d = director();
    d.setRenderer(&renderer);
    d.setClearColor(kSky);

    auto scene = Scene::create();
    auto panel = ColorLayer::create(kRed, 200, 100);
    panel->setPosition(700, 500);
    scene->addChild(panel);
    auto map = TMXMap::create("map.tmx");
    ASSERT_TRUE(map);
    // With its bottom-left corner here the map spans x 40..168 and y 40..104. Row 0 is the upper
    // one, y 72..104, so the top-left tile is probed at (56, 88).
    map->setPosition(40, 40);
    scene->addChild(map);
    auto plain = Sprite::create("hero.png");
    plain->setPosition(400, 300);
    // The 20 x 20 picture becomes 40 x 40 about its centre, x 380..420 and y 280..320. That is why
    // (417, 317) must still be blue and (423, 300) already sky.
    plain->setScale(2);
    scene->addChild(plain);
    auto flipped = Sprite::create("hero.png");
    flipped->setPosition(500, 300);
    flipped->setScale(2);
    flipped->setFlipX(true);
    scene->addChild(flipped);
    auto turned = Sprite::create("hero.png");
    turned->setPosition(600, 300);
    turned->setScale(2);
    turned->setRotation(90); // clockwise: the green left half goes to the top
    scene->addChild(turned);
    auto batch = SpriteBatch::create("hero.png");
    for (int i = 0; i < 2; ++i) {
        auto s = Sprite::create("hero.png");
        // Unscaled sprites centred at x 700 and 760, so they cover 690..710 and 750..770. The
        // probes take the green half of the first and the blue half of the second.
        s->setPosition(700 + 60 * i, 150);
        batch->addChild(s);
    }
    scene->addChild(batch);
    auto label = Label::create("TOVEL", "", 48);
    label->setPosition(300, 520);
    scene->addChild(label);

    d.runWithScene(scene);
    d.tick();
    const std::string png = folder.file("frame.png");
    ASSERT_TRUE(window->savePNG(png));
    sdltest::Pixels px = sdltest::loadPng(png);
    ASSERT_EQ(px.w, 960);
    ASSERT_EQ(px.h, 640);
    // Turns a scene point with y up into a pixel with y down: y 50 reads row 639 - 50 = 589. The
    // 639 holds only for the height of 640 asserted just above.
    auto at = [&](float x, float y) { return px.at(static_cast<int>(x), 639 - static_cast<int>(y)); };

    struct Probe {
        const char* what;
        Vec2 point;
        Color4 colour;
    } probes[] = {
        {"background", {900, 50}, kSky},
        {"colour layer", {800, 550}, kRed},
        {"beside the colour layer", {690, 550}, kSky},
        {"map, top-left tile", {56, 88}, kYellow},
        {"map, top row second tile", {88, 88}, kMagenta},
        {"map, bottom-left tile", {56, 56}, kMagenta},
        {"map, bottom row second tile", {88, 56}, kYellow},
        {"map, empty cell", {136, 56}, kSky},
        {"sprite, left half", {390, 300}, kGreen},
        {"sprite, right half", {410, 300}, kBlue},
        {"sprite scaled to 40 points", {417, 317}, kBlue},
        {"past the scaled sprite", {423, 300}, kSky},
        {"flipped sprite, left half", {490, 300}, kBlue},
        {"flipped sprite, right half", {510, 300}, kGreen},
        {"turned sprite, top", {600, 310}, kGreen},
        {"turned sprite, bottom", {600, 290}, kBlue},
        {"batched sprite 1", {695, 150}, kGreen},
        {"batched sprite 2", {765, 150}, kBlue},
    };
    // EXPECT rather than ASSERT, so one run reports each misplaced part and not just the first.
    for (const Probe& p : probes)
        EXPECT_TRUE(near(at(p.point.x, p.point.y), p.colour, 4))
            << p.what << " at " << p.point.x << "," << p.point.y << ": " << str(at(p.point.x, p.point.y));

    // The label: its text is bright inside its box and nowhere around it.
    Rect box = label->boundingBox();
    EXPECT_GT(box.size.width, 100);
    int inside = 0, around = 0;
    // The scanned area, x 150..449 and y 440..599, surrounds the label's centre at (300, 520) and
    // stays clear of the other nodes.
    for (int y = 440; y < 600; ++y)
        for (int x = 150; x < 450; ++x) {
            Color4 c = at(static_cast<float>(x), static_cast<float>(y));
            // Only near-white pixels count as text. Each colour used in the scene has at least one
            // channel below 200, so none of them passes.
            if (c.r < 200 || c.g < 200 || c.b < 200) continue;
            (box.containsPoint({static_cast<float>(x), static_cast<float>(y)}) ? inside : around)++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(around, 0);

    // The director outlives this test while renderer and window are locals, so it must let go of
    // the renderer pointer before they are destroyed.
    d.reset();
    d.setRenderer(nullptr);
    files().setAssetRoot(savedRoot);
}

} // namespace
