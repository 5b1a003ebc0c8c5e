// Clipping on the SDL renderer: the clip-rectangle path for axis-aligned
// rectangles and the mask path for everything else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "sdl_test_support.h"

using namespace engine;
using sdltest::Canvas;
using sdltest::near;
using sdltest::str;

namespace {

constexpr Color4 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255};

const Vec2 kSquare[4] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}; // 40 x 40 about its centre

// The square is centred on the origin, so the translation in m says where its centre lands and a
// rotation turns it in place.
void drawSquare(Renderer& r, AffineTransform m, Color4 fill = kWhite) {
    PolygonCommand p;
    p.points = kSquare;
    p.count = 4;
    p.fill = fill;
    p.transform = m;
    r.drawPolygon(p);
}

// Covers the whole 100 x 100 scene, so which pixels change is decided by the clip alone.
void fillWindow(Renderer& r, Color4 c) {
    QuadCommand q;
    q.dest = {0, 0, 100, 100};
    q.color = c;
    r.drawQuad(q);
}

// Points of the 100 x 100 scene (y up) to probe, and whether each shows the content.
struct Probe {
    Vec2 at;
    bool shown;
};

// One clip to try: stencil draws the shape, clip holds the threshold and then the inverted flag,
// and maskPath says whether the renderer's mask counter must go up by one.
struct Case {
    const char* name;
    std::function<void(Renderer&)> stencil;
    ClipCommand clip;
    std::vector<Probe> probes;
    bool maskPath;
};

const AffineTransform kCentre = AffineTransform::translation(50, 50);
// The rotation applies first, about the square's own centre, and the translation then moves it.
// The corners end up straight above, below and beside (50, 50), at a distance of 20 * sqrt(2) =
// 28.3.
const AffineTransform kTurned = kCentre * AffineTransform::rotation(45);

// The picture folder is made once for the suite, while each test gets its own canvas, since gtest
// builds a new fixture object per test.
class SdlClipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new sdltest::TempFolder("tovel-sdl-clip");
        // Left half opaque, right half alpha 100 of 255.
        sdltest::writePng(folder_->file("halfclear.png"), 16, 8,
                          [](int x, int) { return Color4{255, 255, 255, static_cast<uint8_t>(x < 8 ? 255 : 100)}; });
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        // Saved before the assertion below: when SetUp fails, gtest skips the test body but still
        // runs TearDown, which puts this root back.
        saved_ = files().assetRoot();
        files().setAssetRoot(folder_->path());
        ASSERT_TRUE(canvas_.ok());
    }
    void TearDown() override { files().setAssetRoot(saved_); }

    // Draws one frame in the order a clip needs: beginClip, the stencil, beginClipContent, the
    // content, endClip. It then checks both the path taken and the pixels, since a right picture
    // could also come from the wrong path.
    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        auto before = canvas_.renderer().stats();
        auto px = canvas_.frame([&](Renderer& r) {
            r.beginClip(c.clip);
            c.stencil(r);
            r.beginClipContent();
            fillWindow(r, kRed);
            r.endClip();
        });
        auto after = canvas_.renderer().stats();
        // Compares the counter's growth over this one frame, so clips drawn earlier on the same
        // canvas do not matter.
        EXPECT_EQ(after.maskClips - before.maskClips, c.maskPath ? 1u : 0u);
        for (const Probe& p : c.probes) {
            // Flips y for a canvas 100 pixels high: scene point (50, 71) is read at row 28.
            Color4 got = px.at(static_cast<int>(p.at.x), 99 - static_cast<int>(p.at.y));
            EXPECT_TRUE(near(got, p.shown ? kRed : kBlack))
                << "at " << p.at.x << "," << p.at.y << " got " << str(got) << ", wanted " << (p.shown ? "content" : "none");
        }
    }

    static sdltest::TempFolder* folder_;
    std::string saved_;
    Canvas canvas_{100, 100};
};

sdltest::TempFolder* SdlClipTest::folder_ = nullptr;

// The picture's right half has alpha 100 of 255, about 0.39. A threshold of 0.5 therefore drops it
// and 0.3 keeps it, both through the mask; a threshold of 1 does not look at alpha and keeps the
// plain rectangle. Inverting a rectangle needs the mask as well, because what is left is no
// rectangle.
TEST_F(SdlClipTest, StencilShapes) {
    QuadCommand half;
    half.dest = {10, 40, 80, 20}; // left half x 10..50, right half 50..90
    half.color = kWhite;
    half.source = {0, 0, 16, 8};
    auto halfStencil = [&](Renderer& r) {
        half.texture = textures().get("halfclear.png").get();
        r.drawQuad(half);
    };
    // The upright square spans 30..70, so 31 and 69 test just inside its edges and 29 and 71 just
    // outside. For the turned one, (68, 68) lies in the upright square but beyond the diamond, as
    // 18 + 18 = 36 exceeds 28.3.
    const Case cases[] = {
        {"a rectangle clips with a clip rectangle", [](Renderer& r) { drawSquare(r, kCentre); }, {},
         {{{50, 50}, true}, {{31, 31}, true}, {{69, 69}, true}, {{29, 50}, false}, {{50, 71}, false}}, false},
        {"a turned square needs the mask", [](Renderer& r) { drawSquare(r, kTurned); }, {},
         {{{50, 50}, true}, {{50 + 25, 50}, true}, {{50, 50 + 25}, true}, {{50 + 18, 50 + 18}, false},
          {{50 - 18, 50 - 18}, false}},
         true},
        {"inverted shows only what the stencil leaves", [](Renderer& r) { drawSquare(r, kCentre); }, {1, true},
         {{{50, 50}, false}, {{5, 5}, true}, {{95, 50}, true}}, true},
        {"threshold 1 takes the picture's whole quad (a rectangle)", halfStencil, {1, false},
         {{{30, 50}, true}, {{70, 50}, true}, {{5, 50}, false}, {{30, 65}, false}}, false},
        {"threshold 0.5 keeps only the opaque half", halfStencil, {0.5f, false},
         {{{30, 50}, true}, {{70, 50}, false}}, true},
        {"threshold 0.3 lets alpha 100 through too", halfStencil, {0.3f, false},
         {{{30, 50}, true}, {{70, 50}, true}}, true},
        {"an empty stencil shows nothing", [](Renderer&) {}, {}, {{{50, 50}, false}, {{5, 5}, false}}, false},
        {"an empty stencil inverted shows everything", [](Renderer&) {}, {1, true},
         {{{50, 50}, true}, {{5, 5}, true}}, false},
    };
    for (const Case& c : cases) check(c);
}

// A left-half rectangle holds a diamond clip inside it, so both paths have to work together. Only
// the overlap, about x 22..50 at mid-height, may show red.
TEST_F(SdlClipTest, NestedClipsIntersect) {
    auto px = canvas_.frame([&](Renderer& r) {
        r.beginClip({});
        // The 40 x 40 square scaled by 1.25 and 2.5 is 50 x 100; centred on (25, 50) it covers x
        // 0..50 over the full height.
        drawSquare(r, AffineTransform::translation(25, 50) * AffineTransform::scaling(1.25f, 2.5f)); // left half
        r.beginClipContent();
        r.beginClip({});
        drawSquare(r, kTurned); // a diamond in the middle
        r.beginClipContent();
        fillWindow(r, kRed);
        r.endClip();
        r.endClip();
        // Paints over the red too, so this frame can only show that both clips ended. The second
        // frame leaves it out to probe the overlap.
        fillWindow(r, {0, 0, 255, 255}); // after both clips: everywhere again
    });
    EXPECT_TRUE(near(px.at(99, 0), {0, 0, 255, 255})) << "the clips did not end";
    px = canvas_.frame([&](Renderer& r) {
        r.beginClip({});
        drawSquare(r, AffineTransform::translation(25, 50) * AffineTransform::scaling(1.25f, 2.5f));
        r.beginClipContent();
        r.beginClip({});
        drawSquare(r, kTurned);
        r.beginClipContent();
        fillWindow(r, kRed);
        r.endClip();
        r.endClip();
    });
    auto at = [&](float x, float y) { return px.at(static_cast<int>(x), 99 - static_cast<int>(y)); };
    EXPECT_TRUE(near(at(40, 50), kRed)) << str(at(40, 50));   // in both
    EXPECT_TRUE(near(at(60, 50), kBlack)) << str(at(60, 50)); // diamond only
    EXPECT_TRUE(near(at(5, 50), kBlack)) << str(at(5, 50));   // left half only
}

TEST_F(SdlClipTest, MaskedContentKeepsItsSoftEdges) {
    // Half-transparent content through a mask must blend like unclipped content.
    auto px = canvas_.frame([&](Renderer& r) {
        r.beginClip({});
        drawSquare(r, kTurned);
        r.beginClipContent();
        fillWindow(r, {255, 0, 0, 128});
        r.endClip();
    });
    // Red 255 at alpha 128 over black gives 128. Were the alpha applied a second time when the
    // masked content is put on the canvas, it would be about 64.
    EXPECT_TRUE(near(px.at(50, 50), {128, 0, 0, 255}, 4)) << str(px.at(50, 50));
}

// The first frame leaves out endClip on purpose; the frame's end has to close the clip.
TEST_F(SdlClipTest, UnbalancedClipsAreClosedAtTheFrameEnd) {
    canvas_.frame([&](Renderer& r) {
        r.beginClip({});
        drawSquare(r, kCentre);
        r.beginClipContent();
        fillWindow(r, kRed);
    });
    auto px = canvas_.frame([&](Renderer& r) { fillWindow(r, kRed); });
    // (2, 2) lies outside the 30..70 square of the open clip, so it would stay black if that clip
    // were still in force.
    EXPECT_TRUE(near(px.at(2, 2), kRed)) << "a clip leaked into the next frame";
}

} // namespace
