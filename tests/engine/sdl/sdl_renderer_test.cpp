// The drawing contract on SDL's software renderer, probed pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/tmx_map.h"
#include "engine/core/log.h"
#include "sdl_test_support.h"

using namespace engine;
using sdltest::Canvas;
using sdltest::near;
using sdltest::str;

namespace {

constexpr Color4 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

QuadCommand colourQuad(Rect dest, Color4 c, AffineTransform m = {}) {
    QuadCommand q;
    q.dest = dest;
    q.color = c;
    q.transform = m;
    return q;
}

// Pictures for the tests, written once into an asset root of their own.
class SdlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new sdltest::TempFolder("tovel-sdl-renderer");
        // 16 x 16 in quarters: red green / blue white. (SDL's software
        // triangles sample pictures of a pixel or two poorly; sheets are bigger.)
        sdltest::writePng(folder_->file("quads.png"), 16, 16, [](int x, int y) {
            static const Color4 c[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
            return c[y / 8][x / 8];
        });
        sdltest::writePng(folder_->file("white.png"), 4, 4, [](int, int) { return kWhite; });
        sdltest::writePng(folder_->file("sign.png"), 64, 32, [](int, int) { return kRed; });
        sdltest::writePng(folder_->file("sign-2.png"), 64, 32, [](int, int) { return kBlue; });
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        savedRoot_ = files().assetRoot();
        files().setAssetRoot(folder_->path());
        ASSERT_TRUE(canvas_.ok());
    }
    void TearDown() override { files().setAssetRoot(savedRoot_); }

    RefPtr<Texture> picture(const char* name) { return textures().get(name); }

    static sdltest::TempFolder* folder_;
    std::string savedRoot_;
    Canvas canvas_{100, 100};
};

sdltest::TempFolder* SdlRendererTest::folder_ = nullptr;

TEST_F(SdlRendererTest, PointsStretchToPixelsWithYUp) {
    struct Case {
        Size points;
        int x0, x1, y0, y1; // the pixels the quad (10, 10, 20, 20) should cover, y from the top
    } cases[] = {
        {{100, 100}, 10, 30, 70, 90},
        {{50, 100}, 20, 60, 70, 90},  // twice as wide as the scene: twice as wide on screen
        {{100, 50}, 10, 30, 40, 80},  // twice as high
    };
    for (const Case& c : cases) {
        auto px = canvas_.frame([](Renderer& r) { r.drawQuad(colourQuad({10, 10, 20, 20}, kRed)); }, c.points);
        SCOPED_TRACE(std::to_string(c.points.width) + "x" + std::to_string(c.points.height));
        EXPECT_TRUE(near(px.at(c.x0, c.y0), kRed)) << str(px.at(c.x0, c.y0));
        EXPECT_TRUE(near(px.at(c.x1 - 1, c.y1 - 1), kRed));
        EXPECT_TRUE(near(px.at(c.x0 - 1, c.y0), kBlack));
        EXPECT_TRUE(near(px.at(c.x1, c.y1 - 1), kBlack));
        EXPECT_TRUE(near(px.at(c.x0, c.y0 - 1), kBlack));
        EXPECT_TRUE(near(px.at(c.x0, c.y1), kBlack));
    }
}

TEST_F(SdlRendererTest, TexturedQuadsFollowFlipsAndRotatedFrames) {
    auto tex = picture("quads.png");
    ASSERT_TRUE(tex);
    // The four quarters of the 40 x 40 quad on screen: top-left, top-right, bottom-left, bottom-right.
    struct Case {
        bool flipX, flipY, rotated;
        Color4 tl, tr, bl, br;
    } cases[] = {
        {false, false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, false, kGreen, kRed, kWhite, kBlue},
        {false, true, false, kBlue, kWhite, kRed, kGreen},
        {true, true, false, kWhite, kBlue, kGreen, kRed},
        // Stored turned 90 degrees clockwise: shown top-left is the stored top-right.
        {false, false, true, kGreen, kWhite, kRed, kBlue},
    };
    for (const Case& c : cases) {
        QuadCommand q = colourQuad({0, 0, 40, 40}, kWhite);
        q.texture = tex.get();
        q.source = {0, 0, 16, 16};
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        q.sourceRotated = c.rotated;
        auto px = canvas_.frame([&](Renderer& r) { r.drawQuad(q); });
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY << " rotated " << c.rotated);
        EXPECT_TRUE(near(px.at(10, 70), c.tl)) << str(px.at(10, 70));
        EXPECT_TRUE(near(px.at(30, 70), c.tr)) << str(px.at(30, 70));
        EXPECT_TRUE(near(px.at(10, 90), c.bl)) << str(px.at(10, 90));
        EXPECT_TRUE(near(px.at(30, 90), c.br)) << str(px.at(30, 90));
    }
}

TEST_F(SdlRendererTest, ColourOpacityAndBlending) {
    auto white = picture("white.png");
    ASSERT_TRUE(white);
    QuadCommand tinted = colourQuad({0, 0, 50, 100}, {255, 0, 0, 128});
    tinted.texture = white.get();
    tinted.source = {0, 0, 4, 4};
    QuadCommand added = colourQuad({50, 0, 50, 100}, kRed);
    added.blend = BlendMode::Additive;
    auto px = canvas_.frame(
        [&](Renderer& r) {
            r.drawQuad(tinted);
            r.drawQuad(added);
        },
        {}, kBlue);
    // Half-transparent red over blue; additive red on blue makes magenta.
    EXPECT_TRUE(near(px.at(25, 50), {128, 0, 127, 255})) << str(px.at(25, 50));
    EXPECT_TRUE(near(px.at(75, 50), {255, 0, 255, 255})) << str(px.at(75, 50));
}

TEST_F(SdlRendererTest, ATintDoesNotStickToThePicture) {
    auto white = picture("white.png");
    QuadCommand tinted = colourQuad({0, 0, 40, 40}, {255, 0, 0, 255});
    tinted.texture = white.get();
    tinted.source = {0, 0, 4, 4};
    QuadCommand turned = colourQuad({-15, -15, 30, 30}, kWhite, AffineTransform::translation(70, 70) * AffineTransform::rotation(30));
    turned.texture = white.get();
    turned.source = {0, 0, 4, 4};
    QuadCommand upright = colourQuad({60, 0, 40, 40}, kWhite);
    upright.texture = white.get();
    upright.source = {0, 0, 4, 4};
    // Upright quads may become plain copies, turned ones stay triangles: either
    // way each shows its own colour, whatever was drawn before.
    auto px = canvas_.frame([&](Renderer& r) {
        r.drawQuad(tinted);
        r.drawQuad(turned);
        r.drawQuad(upright);
    });
    EXPECT_TRUE(near(px.at(20, 80), kRed)) << str(px.at(20, 80));
    EXPECT_TRUE(near(px.at(70, 30), kWhite)) << str(px.at(70, 30));
    EXPECT_TRUE(near(px.at(80, 80), kWhite)) << str(px.at(80, 80));
}

TEST_F(SdlRendererTest, QuadsOfOneTextureGoInOneCall) {
    auto tex = picture("white.png");
    std::vector<QuadCommand> quads;
    for (int i = 0; i < 100; ++i) {
        QuadCommand q = colourQuad({static_cast<float>(i % 10) * 10, static_cast<float>(i / 10) * 10, 10, 10},
                                   i % 2 ? kRed : kGreen);
        q.texture = tex.get();
        q.source = {0, 0, 4, 4};
        quads.push_back(q);
    }
    uint64_t before = canvas_.renderer().stats().geometryCalls;
    auto px = canvas_.frame([&](Renderer& r) { r.drawQuads(quads.data(), quads.size()); });
    EXPECT_EQ(canvas_.renderer().stats().geometryCalls - before, 1u);
    EXPECT_TRUE(near(px.at(5, 95), kGreen));  // quad 0, bottom-left
    EXPECT_TRUE(near(px.at(15, 95), kRed));   // quad 1
    EXPECT_TRUE(near(px.at(95, 5), kRed));    // quad 99, top-right
}

// A space in a bitmap font is a quad of no size between glyphs; the
// sanitizer build catches a corner lookup that runs off its array.
TEST_F(SdlRendererTest, AQuadOfNoSizeDrawsNothingAndSparesItsNeighbours) {
    auto tex = picture("white.png");
    std::vector<QuadCommand> quads;
    for (Rect dest : {Rect{0, 0, 40, 40}, Rect{50, 50, 0, 0}, Rect{60, 60, 40, 40}}) {
        QuadCommand q = colourQuad(dest, kRed);
        q.texture = tex.get();
        // The space's rectangle of the font's picture is as empty as its quad.
        q.source = dest.size.width > 0 ? Rect{0, 0, 4, 4} : Rect{1, 1, 0, 0};
        quads.push_back(q);
    }
    auto px = canvas_.frame([&](Renderer& r) { r.drawQuads(quads.data(), quads.size()); });
    EXPECT_TRUE(near(px.at(20, 80), kRed)) << str(px.at(20, 80));
    EXPECT_TRUE(near(px.at(50, 50), kBlack)) << str(px.at(50, 50));
    EXPECT_TRUE(near(px.at(80, 20), kRed)) << str(px.at(80, 20));
}

TEST_F(SdlRendererTest, PolygonsFillAndOutline) {
    const Vec2 square[4] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    PolygonCommand p;
    p.points = square;
    p.count = 4;
    p.fill = kGreen;
    p.borderWidth = 4;
    p.border = kWhite;
    p.transform = AffineTransform::translation(50, 50) * AffineTransform::rotation(45);
    auto px = canvas_.frame([&](Renderer& r) { r.drawPolygon(p); });
    EXPECT_TRUE(near(px.at(50, 50), kGreen)) << str(px.at(50, 50));
    // A corner of the turned square points straight up: sqrt(2) * 20 = 28.3 above the centre.
    EXPECT_TRUE(near(px.at(50, 50 - 27), kWhite)) << str(px.at(50, 23));
    EXPECT_TRUE(near(px.at(50, 50 - 34), kBlack)) << str(px.at(50, 16));
    EXPECT_TRUE(near(px.at(50 + 20, 50 - 20), kBlack)) << str(px.at(70, 30)); // where the unturned corner was
}

TEST_F(SdlRendererTest, TextMeasuresAndAligns) {
    Renderer& r = canvas_.renderer();
    Size one = r.measureText("", 20, "Hello");
    Size two = r.measureText("Arial", 20, "Hello\nHello world");
    EXPECT_GT(one.width, 20);
    EXPECT_LT(one.width, 80);
    EXPECT_GT(one.height, 18);
    EXPECT_NEAR(two.height, 2 * one.height, 0.01);
    EXPECT_GT(two.width, one.width);
    EXPECT_EQ(r.measureText("", 20, ""), Size());

    // The bright columns of one line in a box as wide as the canvas.
    auto extent = [&](TextAlign align) {
        TextCommand t;
        t.text = "Hi";
        t.fontSize = 20;
        t.box = {100, 30};
        t.align = align;
        t.transform = AffineTransform::translation(0, 35);
        t.color = kWhite;
        auto px = canvas_.frame([&](Renderer& rr) { rr.drawText(t); });
        int lo = 100, hi = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (px.at(x, y).r > 128) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair<int, int>{lo, hi};
    };
    auto [ll, lr] = extent(TextAlign::Left);
    auto [cl, cr] = extent(TextAlign::Center);
    auto [rl, rr] = extent(TextAlign::Right);
    ASSERT_GE(lr, ll) << "no text drawn";
    EXPECT_LT(ll, 5);
    EXPECT_GT(rr, 94);
    EXPECT_LE(std::abs(cl - (99 - cr)), 4) << cl << ".." << cr;
    EXPECT_EQ(lr - ll, rr - rl); // the same glyphs, moved
}

TEST_F(SdlRendererTest, MissingFontMeasuresRoughlyAndDrawsNothing) {
    Canvas other(50, 50);
    other.renderer().text().setDefaultFont("/nonexistent/font.ttf");
    log::Capture logs;
    EXPECT_EQ(other.renderer().measureText("", 10, "abc"), headlessMeasureText(10, "abc"));
    other.renderer().measureText("", 12, "abc");
    EXPECT_EQ(logs.count("cannot open the font"), 1);
    TextCommand t;
    t.text = "abc";
    t.fontSize = 10;
    t.box = {50, 50};
    t.color = kWhite;
    auto px = other.frame([&](Renderer& r) { r.drawText(t); });
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_TRUE(near(px.at(x, y), kBlack));
}

TEST_F(SdlRendererTest, UndecodablePictureDrawsNothingAndLogsOnce) {
    auto fake = make<Texture>(folder_->file("not-there.png"), Size(4, 4));
    QuadCommand q = colourQuad({0, 0, 100, 100}, kWhite);
    q.texture = fake.get();
    q.source = {0, 0, 4, 4};
    log::Capture logs;
    auto px = canvas_.frame([&](Renderer& r) {
        r.drawQuad(q);
        r.drawQuads(&q, 1);
    });
    EXPECT_TRUE(near(px.at(50, 50), kBlack));
    EXPECT_EQ(logs.count("cannot decode picture"), 1);
}

TEST_F(SdlRendererTest, AMapLayerShowsTheNewPictureItWasGiven) {
    std::string text = "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                       "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" columns=\"2\">"
                       "<image source=\"sign.png\" width=\"64\" height=\"32\"/></tileset>"
                       "<layer name=\"maptip\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,0</data></layer></map>";
    auto info = TMXMapInfo::parse(text, "sign.tmx");
    ASSERT_TRUE(info);
    auto map = TMXMap::createFromInfo(std::move(*info));
    auto draw = [&](Renderer& r) { map->visit(r, AffineTransform::identity(), 1); };
    // The tile covers the bottom-left 32 x 32 pixels.
    EXPECT_TRUE(near(canvas_.frame(draw).at(16, 84), kRed));
    auto blue = picture("sign-2.png");
    ASSERT_TRUE(blue);
    map->layer("maptip")->setTexture(blue);
    auto px = canvas_.frame(draw);
    EXPECT_TRUE(near(px.at(16, 84), kBlue)) << str(px.at(16, 84));
    EXPECT_TRUE(near(px.at(48, 84), kBlack)) << "the empty cell stays empty";
}

} // namespace

TEST_F(SdlRendererTest, LetterboxedTheSceneKeepsItsShapeBetweenBars) {
    struct Case {
        Size points;
        int x0, x1, y0, y1; // the pixels the whole scene should cover, y from the top
    } cases[] = {
        {{100, 100}, 0, 100, 0, 100}, // the output's own shape: no bars
        {{50, 100}, 25, 75, 0, 100},  // narrower: bars left and right
        {{100, 50}, 0, 100, 25, 75},  // wider: bars above and below
    };
    canvas_.renderer().setLetterbox(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points.width) + "x" + std::to_string(c.points.height));
        // The whole scene red, and a quad hanging out of it that the bars hide.
        auto px = canvas_.frame(
            [&](Renderer& r) {
                r.drawQuad(colourQuad({0, 0, c.points.width, c.points.height}, kRed));
                r.drawQuad(colourQuad({-40, -40, 30, 30}, kRed));
            },
            c.points);
        EXPECT_TRUE(near(px.at(c.x0, c.y0), kRed)) << str(px.at(c.x0, c.y0));
        EXPECT_TRUE(near(px.at(c.x1 - 1, c.y1 - 1), kRed));
        if (c.x0 > 0) {
            EXPECT_TRUE(near(px.at(c.x0 - 1, c.y1 - 1), kBlack)) << str(px.at(c.x0 - 1, c.y1 - 1));
        }
        if (c.x1 < 100) {
            EXPECT_TRUE(near(px.at(c.x1, c.y0), kBlack));
        }
        if (c.y0 > 0) {
            EXPECT_TRUE(near(px.at(c.x0, c.y0 - 1), kBlack));
        }
        if (c.y1 < 100) {
            EXPECT_TRUE(near(px.at(c.x0, c.y1), kBlack)) << str(px.at(c.x0, c.y1));
        }
    }
    canvas_.renderer().setLetterbox(false);
}
