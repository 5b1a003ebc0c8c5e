// The same scenes drawn by the SDL software renderer and by the GLES
// renderer, compared pixel by pixel: a level (tile map, sprites flipped,
// turned, tinted, faded, batched), the HUD (bitmap-font and character-atlas
// labels, system-font labels, colour layers), a clipped scroll view, text,
// particles and additive lights, draw nodes and clipping nodes, sheet frames
// stored turned, and a window stretched onto more pixels. The scenes use the
// game's asset pack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/tmx_map.h"
#include "engine/core/random.h"
#include "engine/director/director.h"
#include "engine/gui/scroll_view.h"
#include "engine/scene/bitmap_font_label.h"
#include "engine/scene/char_atlas_label.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch.h"
#include "gles_test_support.h"

using namespace engine;

namespace {

struct SceneCase {
    const char* name;
    Size points;  // the window in points; drawn onto kW x kH pixels
    std::function<RefPtr<Node>()> build;
    glestest::Allowance allowance;
};

constexpr int kW = 480, kH = 320;

RefPtr<Node> level() {
    auto root = Node::create();
    auto map = TMXMap::create("1.tmx");
    if (map) {
        map->setPosition(-40, -100);
        root->addChild(map);
    }
    auto batch = SpriteBatch::create("role.png", 40);
    for (int i = 0; i < 12; ++i) {
        auto s = Sprite::createFromFrameName(i % 2 ? "rolewait1.png" : "birdfly1.png");
        s->setPosition(static_cast<float>(30 + i * 36), static_cast<float>(60 + (i % 3) * 50));
        s->setFlipX(i % 3 == 0);
        s->setFlipY(i % 5 == 0);
        batch->addChild(s);
    }
    root->addChild(batch, 1);
    const struct {
        float x, y, rotation, scale;
        int opacity;
        Color3 tint;
    } loose[] = {{60, 250, 0, 1, 255, {255, 255, 255}},  {140, 250, 30, 1, 255, {255, 255, 255}},
                 {220, 250, 90, 1.5f, 255, {255, 255, 255}}, {300, 250, 0, 2, 128, {255, 255, 255}},
                 {380, 250, 0, 1, 255, {255, 80, 80}},    {440, 250, -45, 0.5f, 200, {80, 255, 120}}};
    for (const auto& l : loose) {
        auto s = Sprite::createFromFrameName("rolewait1.png");
        s->setPosition(l.x, l.y);
        s->setRotation(l.rotation);
        s->setScale(l.scale);
        s->setOpacity(l.opacity);
        s->setColor(l.tint);
        root->addChild(s, 2);
    }
    return root;
}

RefPtr<Node> hud() {
    auto root = Node::create();
    auto bar = ColorLayer::create({0, 0, 0, 140}, kW, 48);
    bar->setPosition(0, kH - 48);
    root->addChild(bar);
    auto score = BitmapFontLabel::create("Level 12  x3", "tovel1.fnt");
    score->setPosition(110, kH - 24);
    root->addChild(score, 1);
    auto clock = CharAtlasLabel::create("01:42", "tovelscore_1/GUI/labelatlasimg.png", 24, 32, '0');
    clock->setPosition(300, kH - 40);
    root->addChild(clock, 1);
    auto tip = Label::create("Find the key, then the door.", "", 18);
    tip->setPosition(kW / 2.0f, 30);
    tip->setColor({255, 230, 120});
    root->addChild(tip, 1);
    auto faded = Label::create("paused", "", 28);
    faded->setPosition(kW / 2.0f, kH / 2.0f);
    faded->setOpacity(120);
    root->addChild(faded, 1);
    auto panel = ColorLayer::create({40, 90, 200, 200}, 120, 70);
    panel->setPosition(20, 100);
    root->addChild(panel);
    return root;
}

RefPtr<Node> scrollView() {
    auto root = Node::create();
    auto back = ColorLayer::create({30, 30, 60, 255});
    root->addChild(back);
    auto view = ScrollView::create({200, 150});
    view->setPosition(100, 60);
    view->setBackgroundColor(Color4{70, 70, 90, 255});
    view->setInnerContainerSize({400, 400});
    for (int i = 0; i < 8; ++i) {
        auto row = Label::create("Row " + std::to_string(i + 1) + " of the list", "", 20);
        row->setAnchorPoint({0, 0});
        row->setPosition(10, static_cast<float>(360 - i * 45));
        view->innerContainer()->addChild(row);
        auto icon = Sprite::createFromFrameName("rolewait1.png");
        icon->setPosition(300, static_cast<float>(372 - i * 45));
        view->innerContainer()->addChild(icon);
    }
    view->setContentOffset({-60, -130});
    root->addChild(view);
    return root;
}

RefPtr<Node> text() {
    auto root = Node::create();
    const struct {
        const char* text;
        float size, x, y, rotation;
        Color3 color;
    } labels[] = {{"Tovel", 40, 120, 270, 0, {255, 255, 255}},
                  {"Keys 2/3   Time 00:42", 16, 340, 280, 0, {255, 200, 0}},
                  {"two lines\nof text", 22, 110, 170, 0, {120, 220, 255}},
                  {"gjpqy ÀÉ ø «»", 24, 340, 200, 0, {255, 255, 255}},
                  {"turned", 26, 360, 110, 20, {255, 120, 200}},
                  {"small print 12345", 11, 110, 60, 0, {200, 200, 200}}};
    for (const auto& l : labels) {
        auto label = Label::create(l.text, "", l.size);
        label->setPosition(l.x, l.y);
        label->setRotation(l.rotation);
        label->setColor(l.color);
        root->addChild(label);
    }
    auto boxed = Label::create("right aligned\nin a box", "", 18, {200, 60}, TextAlign::Right);
    boxed->setPosition(340, 40);
    root->addChild(boxed);
    return root;
}

RefPtr<Node> particles() {
    setRandom(std::make_shared<Rand48>(7));
    auto root = Node::create();
    // Lights over a wall: additive pictures, upright, as lamps are drawn.
    auto wall = ColorLayer::create({90, 70, 60, 255}, kW, 80);
    wall->setPosition(0, kH - 80);
    root->addChild(wall);
    const Color3 lights[] = {{255, 200, 120}, {120, 200, 255}, {255, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        auto light = Sprite::create("forelight1.png");
        light->setPosition(static_cast<float>(100 + i * 140), kH - 40);
        light->setAdditive(true);
        light->setColor(lights[i]);
        light->setOpacity(200);
        root->addChild(light);
    }
    auto burst = ParticleSystem::create(std::string("Particle.plist")); // additive sparks
    burst->setPosition(120, 200);
    root->addChild(burst);
    ParticleConfig glow;
    glow.maxParticles = 40;
    glow.life = 1.5f;
    glow.speed = 50;
    glow.angleVariance = 180;
    glow.startSize = 28;
    glow.endSize = 10;
    glow.startSpinVariance = 90;
    glow.startColor = {0.4f, 0.7f, 1, 0.9f};
    glow.endColor = {0.1f, 0.2f, 1, 0.2f};
    glow.additive = true;
    glow.texturePath = "particle/spark.png";
    auto additive = ParticleSystem::create(glow);
    additive->setPosition(240, 120);
    root->addChild(additive);
    ParticleConfig smoke = glow;
    smoke.additive = false;
    smoke.maxParticles = 60;
    smoke.life = 2;
    smoke.angleVariance = 60;
    smoke.startSpinVariance = 0;
    smoke.startColor = {0.9f, 0.8f, 0.6f, 0.8f};
    smoke.endColor = {0.3f, 0.3f, 0.3f, 0.1f};
    smoke.texturePath = "particle/star.png";
    auto normal = ParticleSystem::create(smoke);
    normal->setPosition(370, 100);
    root->addChild(normal);
    for (int i = 0; i < 40; ++i) {
        if (i < 5) burst->update(1 / 60.0f);
        additive->update(1 / 60.0f);
        normal->update(1 / 60.0f);
    }
    setRandom(nullptr);
    return root;
}

RefPtr<Node> shapesAndClips() {
    auto root = Node::create();
    auto shapes = DrawNode::create();
    shapes->drawPolygon({{20, 20}, {120, 30}, {140, 110}, {60, 140}, {10, 80}}, {200, 60, 60, 255}, 3,
                        {255, 255, 255, 255});
    shapes->drawRect({160, 20, 80, 50}, {60, 200, 60, 160}, 2, {0, 0, 0, 255});
    shapes->drawDot({300, 60}, 25, {250, 250, 0, 255});
    shapes->drawSegment({340, 20}, {460, 120}, 6, {0, 180, 255, 255});
    root->addChild(shapes);

    // A turned square stencil over a picture, an inverted one, one with an
    // alpha threshold on a picture, and two nested.
    auto stripes = [] {
        auto layer = ColorLayer::create({255, 140, 0, 255}, 120, 120);
        auto inner = ColorLayer::create({0, 90, 255, 255}, 60, 120);
        layer->addChild(inner);
        return layer;
    };
    auto square = [](float size, float turn) {
        auto d = DrawNode::create();
        d->drawRect({-size / 2, -size / 2, size, size}, {255, 255, 255, 255});
        d->setRotation(turn);
        return d;
    };
    const struct {
        float x, y;
        bool inverted;
        float threshold;
    } clips[] = {{20, 170, false, 1}, {170, 170, true, 1}};
    for (const auto& c : clips) {
        auto stencil = square(80, 30);
        stencil->setPosition(60, 60);
        auto clip = ClippingNode::create(stencil.get());
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(c.x, c.y);
        clip->addChild(stripes());
        root->addChild(clip);
    }
    auto picture = Sprite::createFromFrameName("rolewait1.png");
    picture->setScale(3);
    picture->setPosition(60, 60);
    auto byAlpha = ClippingNode::create(picture.get());
    byAlpha->setAlphaThreshold(0.5f);
    byAlpha->setPosition(320, 170);
    byAlpha->addChild(stripes());
    root->addChild(byAlpha);

    auto outerStencil = square(100, 0);
    outerStencil->setPosition(60, 60);
    auto outer = ClippingNode::create(outerStencil.get());
    outer->setPosition(360, 10);
    auto innerStencil = square(70, 45);
    innerStencil->setPosition(90, 60);
    auto inner = ClippingNode::create(innerStencil.get());
    inner->addChild(stripes());
    outer->addChild(inner);
    root->addChild(outer, 1);
    return root;
}

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// Sheet frames stored turned (read as the sheet's rotated frames are) and
// plain ones, each flipped every way, on a tinted, half-faded backdrop.
RefPtr<Node> sheetFrames() {
    auto root = Node::create();
    auto backdrop = ColorLayer::create({200, 40, 120, 128}, 300, 200);
    backdrop->setPosition(90, 60);
    root->addChild(backdrop);
    const Rect frame{661, 1093, 64, 48};
    for (int i = 0; i < 8; ++i) {
        auto s = Sprite::create("role.png");
        s->setTextureRect(frame, i >= 4);
        s->setFlipX(i % 2 == 1);
        s->setFlipY(i % 4 >= 2);
        s->setPosition(static_cast<float>(60 + (i % 4) * 110), static_cast<float>(i < 4 ? 230 : 100));
        s->setOpacity(i == 3 ? 140 : 255);
        s->setColor(i == 6 ? Color3{120, 255, 120} : Color3{255, 255, 255});
        root->addChild(s);
    }
    return root;
}

class GlesScenes : public ::testing::TestWithParam<SceneCase> {
protected:
    static void SetUpTestSuite() {
        saved_ = new std::string(files().assetRoot());
        files().setAssetRoot(TOVEL_ASSET_PACK);
        spriteFrames().addSpriteSheet("role.plist", "role.png");
    }
    static void TearDownTestSuite() {
        files().setAssetRoot(*saved_);
        delete saved_;
    }
    static std::string* saved_;
};
std::string* GlesScenes::saved_ = nullptr;

TEST_P(GlesScenes, DrawLikeTheSdlRenderer) {
    const SceneCase& c = GetParam();
    glestest::Renderers both(kW, kH);
    ASSERT_TRUE(both.ok()) << both.error();
    // Labels measure themselves with the renderer installed when they are made.
    director().setRenderer(&both.sdl());
    RefPtr<Node> root = c.build();
    director().setRenderer(nullptr);
    auto draw = [&](Renderer& r) { root->visit(r, AffineTransform::identity(), 1); };
    glestest::Pixels sdl = both.frame(both.sdl(), draw, c.points, {16, 24, 32, 255});
    glestest::Pixels gles = both.frame(both.gles(), draw, c.points, {16, 24, 32, 255});
    glestest::Difference d = glestest::compare(sdl, gles, c.allowance.tolerance);
    EXPECT_GT(both.gles().stats().drawCalls, 0u);
    if (d.differing > c.allowance.pixels) {
        std::string dir = glestest::keepPictures(c.name, sdl, gles, c.allowance.tolerance);
        ADD_FAILURE() << c.name << ": " << d.differing << " pixels without a match within " << c.allowance.tolerance
                      << " steps (allowed " << c.allowance.pixels << "), the first at " << d.firstX << "," << d.firstY
                      << "; " << d.moved << " more matched only a neighbour; pictures in " << dir;
    }
}

// Upright pictures, shapes, clips and text at whole pixels come out the same
// in both. The two rasterizers part where SDL's software renderer draws a
// picture as triangles (turned, stored turned in its sheet, or scaled down
// as particles are): it picks texels a little differently, a texel off here
// and there; and where SDL copies a picture placed at half a pixel, it may
// drop a column. Those few pixels are what the allowances below cover (a
// fraction of a percent of the 480 x 320 pixels); a wrong blend, colour or
// texture changes thousands.
const SceneCase kScenes[] = {
    {"level", {}, level, {3, 900}},
    {"hud", {}, hud, {3, 150}},
    {"scroll_view", {}, scrollView, {3, 20}},
    {"text", {}, text, {3, 150}},
    {"particles", {}, particles, {3, 700}},
    {"shapes_and_clips", {}, shapesAndClips, {3, 20}},
    {"sheet_frames", {}, sheetFrames, {3, 100}},
    {"level_stretched", {240, 160}, level, {3, 20}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, GlesScenes, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
