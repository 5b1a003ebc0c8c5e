// The GLES renderer's own behaviour: how many draw calls batches take, text
// measured as the SDL renderer measures it, pictures decoded or refused, a
// lost context, textures handed back, clips nested past the stencil's bits.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/backend/gles/picture_decoder.h"
#include "engine/core/log.h"
#include "gles_test_support.h"

using namespace engine;

namespace {

constexpr Color4 kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

// A folder of pictures for the tests, made once.
class GlesRendererTest : public ::testing::Test {
protected:
    // Runs once, before the first test. The process id in the folder's name keeps simultaneous
    // runs apart.
    static void SetUpTestSuite() {
        folder_ = new std::string(std::filesystem::temp_directory_path() / ("tovel-gles-" + std::to_string(getpid())));
        std::filesystem::create_directories(*folder_);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Rows are pitch bytes apart, which may be more than 8 * 4. The four quarters
                // differ so that a flipped picture shows: top left is 255,255,40, top right
                // 0,255,40, bottom left 255,0,40 and bottom right 0,0,40.
                uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = x < 4 ? 255 : 0, p[1] = y < 4 ? 255 : 0, p[2] = 40, p[3] = 255;
            }
        IMG_SavePNG(s, (*folder_ + "/a.png").c_str());
        IMG_SavePNG(s, (*folder_ + "/b.png").c_str());
        IMG_SaveJPG(s, (*folder_ + "/c.jpg").c_str(), 95);
        SDL_FreeSurface(s);
        std::ofstream(*folder_ + "/broken.png") << "\x89PNG\r\n\x1a\n not really";
        // A picture whose header is whole but whose pixels are cut off.
        auto whole = readFile(*folder_ + "/a.png");
        // The signature and the IHDR chunk take 33 bytes, so 60 keeps the size readable and loses
        // the end of the file.
        std::ofstream(*folder_ + "/cut.png", std::ios::binary).write(reinterpret_cast<const char*>(whole->data()), 60);
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*folder_);
        delete folder_;
    }
    void SetUp() override {
        saved_ = files().assetRoot();
        files().setAssetRoot(*folder_);
        ASSERT_TRUE(both_.ok()) << both_.error();
    }
    void TearDown() override {
        // The cache outlives the test, so it is emptied while both_ still exists; the fixture's
        // members go only after TearDown.
        textures().clear();
        files().setAssetRoot(saved_);
    }

    // Draw calls of one frame on the GLES renderer.
    uint64_t drawCalls(const std::function<void(Renderer&)>& draw) {
        // The counter runs on over frames, so one frame's share is the difference.
        uint64_t before = both_.gles().stats().drawCalls;
        both_.frame(both_.gles(), draw);
        return both_.gles().stats().drawCalls - before;
    }

    static QuadCommand picture(const char* name, float x, float y, BlendMode blend = BlendMode::Normal) {
        QuadCommand q;
        q.texture = textures().get(name).get();
        q.source = {0, 0, 8, 8};
        q.dest = {x, y, 8, 8};
        q.color = kWhite;
        q.blend = blend;
        return q;
    }

    static std::string* folder_;
    std::string saved_;
    glestest::Renderers both_{64, 64};
};
std::string* GlesRendererTest::folder_ = nullptr;

TEST_F(GlesRendererTest, PrimitivesInARowShareADrawCallWhileTextureAndBlendStay) {
    const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto shape = [&](Renderer& r) {
        PolygonCommand p;
        p.points = square;
        p.count = 4;
        p.fill = kRed;
        r.drawPolygon(p);
    };
    struct Case {
        const char* name;
        std::function<void(Renderer&)> draw;
        uint64_t calls;
    } cases[] = {
        {"a batch of 40 quads", [](Renderer& r) {
             std::vector<QuadCommand> qs;
             for (int i = 0; i < 40; ++i) qs.push_back(picture("a.png", static_cast<float>(i), 0));
             r.drawQuads(qs.data(), qs.size());
         }, 1},
        {"single sprites of one picture", [](Renderer& r) {
             for (int i = 0; i < 10; ++i) r.drawQuad(picture("a.png", static_cast<float>(i), 0));
         }, 1},
        {"pictures taking turns", [](Renderer& r) {
             // a.png and b.png hold the same pixels but are separate textures, so each change of
             // picture has to end the batch before it.
             for (int i = 0; i < 6; ++i) r.drawQuad(picture(i % 2 ? "a.png" : "b.png", static_cast<float>(i), 0));
         }, 6},
        {"a blend change splits", [](Renderer& r) {
             r.drawQuad(picture("a.png", 0, 0));
             r.drawQuad(picture("a.png", 8, 0, BlendMode::Additive));
             // This quad matches the first, but joining it would move it ahead of the additive
             // one, so it takes a third call.
             r.drawQuad(picture("a.png", 16, 0));
         }, 3},
        {"plain shapes", [&](Renderer& r) {
             for (int i = 0; i < 5; ++i) shape(r);
         }, 1},
        {"a clip ends the batch before it and after its stencil", [&](Renderer& r) {
             // One call for this quad, one for the stencil shape and one for the clipped content.
             // The last quad equals the first, yet cannot share its call, because it is drawn
             // under the clip.
             r.drawQuad(picture("a.png", 0, 0));
             r.beginClip({});
             shape(r);
             r.beginClipContent();
             r.drawQuad(picture("a.png", 0, 0));
             r.endClip();
         }, 3},
        {"a picture that cannot be shown draws nothing", [](Renderer& r) {
             log::Capture quiet;
             r.drawQuad(picture("cut.png", 0, 0));
         }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(drawCalls(c.draw), c.calls) << c.name;
}

TEST_F(GlesRendererTest, TextIsMeasuredAsTheSdlRendererMeasuresIt) {
    const struct {
        const char* text;
        float size;
    } cases[] = {{"Keys 2/3   Time 00:42", 16}, {"two lines\nof text", 22}, {"gjpqy ÀÉ ø «»", 24},
                 {"", 20},                     {"a\n\nb", 13.4f},          {"Tovel", 40}};
    // Sizes must match exactly, not nearly. The cases take in line breaks, an empty line, no text
    // at all, letters below the baseline and accents above capitals, and a fractional size.
    for (const auto& c : cases) {
        Size sdl = both_.sdl().measureText("", c.size, c.text), gles = both_.gles().measureText("", c.size, c.text);
        EXPECT_EQ(gles, sdl) << "'" << c.text << "' at " << c.size << ": " << gles.width << "x" << gles.height
                             << " against " << sdl.width << "x" << sdl.height;
    }
}

TEST_F(GlesRendererTest, WithoutTheFontTextIsMeasuredRoughlyAndNotDrawn) {
    log::Capture log;
    both_.gles().fonts().setDefaultFont("/nonexistent/font.ttf");
    EXPECT_EQ(both_.gles().measureText("", 20, "abc\nde"), headlessMeasureText(20, "abc\nde"));
    auto px = both_.frame(both_.gles(), [](Renderer& r) {
        TextCommand t;
        t.text = "WWWW";
        t.fontSize = 30;
        t.box = {64, 64};
        t.color = kWhite;
        r.drawText(t);
    });
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 64; x += 4) ASSERT_EQ(px.at(x, y), kBlack) << x << "," << y;
    // Measuring and drawing both needed the font, yet the failure is logged once.
    EXPECT_EQ(log.count("cannot open the font /nonexistent/font.ttf"), 1);
}

TEST_F(GlesRendererTest, ALineTooWideForATextureIsLeftOutNotDrawnBlack) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    const float size = 200;
    // With a limit of 8192 this makes 81 letters, each more than 100 wide at this size. The
    // assertion after it confirms that the line really passes the limit, or the test would prove
    // nothing.
    const std::string line(static_cast<size_t>(maxSide / 100), 'W'); // W is wider than half the size
    ASSERT_GT(both_.gles().measureText("", size, line).width, static_cast<float>(maxSide));
    log::Capture log;
    // A grey ground sets a left-out line apart from one drawn black, which a black ground would
    // hide.
    const Color4 grey{90, 90, 90, 255};
    auto px = both_.frame(both_.gles(), [&](Renderer& r) {
        TextCommand t;
        t.text = line;
        t.fontSize = size;
        t.box = {64, 64};
        t.color = kWhite;
        t.transform = AffineTransform::translation(-20, 0); // the line covers the window
        r.drawText(t);
    }, {}, grey);
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 64; x += 4) ASSERT_EQ(px.at(x, y), grey) << x << "," << y;
    EXPECT_EQ(log.count("cannot upload a line of text"), 1);
}

TEST_F(GlesRendererTest, PicturesDecodeOrSayWhyNot) {
    const std::string dir = *folder_;
    struct Case {
        const char* file;
        const char* error; // "" when it decodes
    } cases[] = {{"a.png", ""}, {"c.jpg", ""}, {"broken.png", "PNG:"}, {"cut.png", "PNG:"}};
    for (const Case& c : cases) {
        auto bytes = readFile(dir + "/" + c.file);
        ASSERT_TRUE(bytes) << c.file;
        std::string why;
        gles::Picture p = gles::decodePicture(*bytes, &why);
        if (*c.error) {
            EXPECT_TRUE(p.empty()) << c.file;
            EXPECT_NE(why.find(c.error), std::string::npos) << c.file << ": " << why;
            continue;
        }
        ASSERT_EQ(p.width, 8) << c.file << ": " << why;
        ASSERT_EQ(p.height, 8);
        // Top-left yellow-ish, bottom-right dark blue (JPEG within a few steps).
        auto at = [&](int x, int y) { return &p.rgba[static_cast<size_t>((y * 8 + x) * 4)]; };
        // The points lie inside their quarters, away from the edges where JPEG blurs colours; 12
        // allows for its losses.
        EXPECT_NEAR(at(1, 1)[0], 255, 12) << c.file;
        EXPECT_NEAR(at(1, 1)[1], 255, 12) << c.file;
        EXPECT_NEAR(at(6, 6)[0], 0, 12) << c.file;
        EXPECT_NEAR(at(6, 6)[2], 40, 12) << c.file;
        EXPECT_EQ(at(6, 6)[3], 255) << c.file;
    }
    std::string why;
    const uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_TRUE(gles::decodePicture(text, &why).empty());
    EXPECT_EQ(why, "neither a PNG nor a JPEG picture");
    // A header asking for 5000 x 5000 pixels is refused before anything is allocated.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Appends one PNG chunk: length, type, data and CRC, with numbers high byte first. The length
    // leaves out the four type bytes but the CRC covers them. A correct CRC matters, or the
    // decoder could refuse the chunk as damaged before it looks at the size.
    auto chunk = [&](std::vector<uint8_t> typeAndData) {
        const auto n = static_cast<uint32_t>(typeAndData.size() - 4);
        for (int shift : {24, 16, 8, 0}) huge.push_back(static_cast<uint8_t>(n >> shift));
        huge.insert(huge.end(), typeAndData.begin(), typeAndData.end());
        const uLong crc = crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size()));
        for (int shift : {24, 16, 8, 0}) huge.push_back(static_cast<uint8_t>(crc >> shift));
    };
    // 0x1388 is 5000, for width and height. At 8 bits and colour type 6, which is RGBA, the pixels
    // would take 5000 * 5000 * 4 = 100,000,000 bytes.
    chunk({'I', 'H', 'D', 'R', 0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88, 8, 6, 0, 0, 0});
    chunk({'I', 'D', 'A', 'T'});
    chunk({'I', 'E', 'N', 'D'});
    EXPECT_TRUE(gles::decodePicture(huge, &why).empty());
    EXPECT_EQ(why, "PNG: 5000x5000 pixels is too large");
    // A JPEG cut short is refused, not filled with grey.
    auto jpeg = readFile(dir + "/c.jpg");
    for (size_t keep : {size_t{40}, jpeg->size() / 2}) {
        const std::vector<uint8_t> cut(jpeg->begin(), jpeg->begin() + static_cast<long>(keep));
        why.clear();
        EXPECT_TRUE(gles::decodePicture(cut, &why).empty()) << keep << " bytes";
        EXPECT_NE(why.find("JPEG:"), std::string::npos) << why;
    }
}

TEST_F(GlesRendererTest, ANewContextGetsItsObjectsAndPicturesAgain) {
    auto draw = [](Renderer& r) { r.drawQuad(picture("a.png", 0, 0)); };
    auto first = both_.frame(both_.gles(), draw);
    // Scene y runs up from the bottom but at() counts rows from the top, so row 62 is about 1
    // point above the scene's lower edge. The picture covers rows 56 to 63 there.
    EXPECT_EQ(first.at(1, 62), Color4(255, 0, 40, 255)); // the picture's bottom-left quarter
    // The phone's surface goes and comes back: a new context, the old one destroyed.
    std::string why;
    // Creating it also makes it current, so what the renderer draws next lands in this surface,
    // and the pixels are read from other rather than both_.
    auto other = gles::EglOffscreen::create(64, 64, &why);
    ASSERT_TRUE(other) << why;
    gles::GlesRenderer& r = both_.gles();
    r.beginFrame({{0, 0, 0, 255}, {64, 64}});
    draw(r);
    r.endFrame();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(other->readPixels(rgba));
    glestest::Pixels second{rgba, 64, 64};
    EXPECT_EQ(second.at(1, 62), Color4(255, 0, 40, 255));
    // The renderer was not told: it noticed the change by itself and built its objects a second
    // time.
    EXPECT_EQ(r.stats().contexts, 2u);
    r.contextLost(); // told, the renderer does the same without asking GL
    r.beginFrame({{0, 0, 0, 255}, {64, 64}});
    draw(r);
    r.endFrame();
    ASSERT_TRUE(other->readPixels(rgba));
    EXPECT_EQ(glestest::Pixels({rgba, 64, 64}).at(1, 62), Color4(255, 0, 40, 255));
    // The GL context is still the second one, but contextLost makes the renderer start over, which
    // counts as a third.
    EXPECT_EQ(r.stats().contexts, 3u);
    // Gives both_ its own context back, so that TearDown and the fixture's destructor do not run
    // against the other one.
    both_.egl().makeCurrent();
}

TEST_F(GlesRendererTest, ATextureThatGoesHandsItsNameBackAtTheNextFrame) {
    both_.frame(both_.gles(), [](Renderer& r) { r.drawQuad(picture("a.png", 0, 0)); });
    GLint bound = 0; // the frame's only draw call used the picture
    // This works only while the frame leaves its texture bound; a renderer that unbound it would
    // give name 0, and the assertion below would fail.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const auto name = static_cast<GLuint>(bound);
    ASSERT_EQ(glIsTexture(name), GL_TRUE);
    // Clearing the cache drops the texture but must not delete its GL name at once; that happens
    // in the course of the renderer's next frame, even one that draws nothing.
    textures().clear();
    EXPECT_EQ(glIsTexture(name), GL_TRUE) << "deleted before the renderer's own frame";
    both_.frame(both_.gles(), [](Renderer&) {});
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

// Draws a 64 x 64 red frame through `depth` nested clips whose stencils
// shrink by 2 points per level from the edges.
glestest::Pixels nestedClips(glestest::Renderers& both, int depth) {
    return both.frame(both.gles(), [&](Renderer& r) {
        for (int i = 0; i < depth; ++i) {
            r.beginClip({});
            // Level 1 is inset by 2 points, level 8 by 16 and level 10 by 20, so which clips
            // worked can be told from where the red begins.
            const float m = 2.0f * static_cast<float>(i + 1);
            const Vec2 box[4] = {{m, m}, {64 - m, m}, {64 - m, 64 - m}, {m, 64 - m}};
            PolygonCommand p;
            p.points = box;
            p.count = 4;
            p.fill = kWhite;
            // Drawn between beginClip and beginClipContent, the polygon marks the stencil only;
            // its white never reaches the picture.
            r.drawPolygon(p);
            r.beginClipContent();
        }
        QuadCommand all;
        all.dest = {0, 0, 64, 64};
        all.color = kRed;
        r.drawQuad(all);
        for (int i = 0; i < depth; ++i) r.endClip();
    });
}

TEST_F(GlesRendererTest, ClipsNestAsDeepAsTheStencilHasBits) {
    auto eight = nestedClips(both_, 8);
    // x = 15 lies inside the seventh clip, which starts at 14, so only the eighth can turn it
    // black.
    EXPECT_EQ(eight.at(15, 32), kBlack) << "the eighth clip (16 points in) did not clip";
    EXPECT_EQ(eight.at(17, 32), kRed);
    log::Capture log;
    auto ten = nestedClips(both_, 10);
    EXPECT_EQ(ten.at(15, 32), kBlack) << "the eight clips with bits must still clip";
    // 17 is outside the ninth clip at 18 and the tenth at 20, so either one would have blackened
    // it.
    EXPECT_EQ(ten.at(17, 32), kRed) << "the ninth and tenth have no bit and do not clip";
    EXPECT_EQ(log.count("clips nested deeper than 8 do not clip"), 1);
    auto after = both_.frame(both_.gles(), [](Renderer& r) {
        QuadCommand all;
        all.dest = {0, 0, 64, 64};
        all.color = kRed;
        r.drawQuad(all);
    });
    EXPECT_EQ(after.at(0, 0), kRed) << "a clip outlived its frame";
}

TEST_F(GlesRendererTest, UnbalancedClipsAreClosedAtTheFrameEnd) {
    log::Capture log;
    both_.frame(both_.gles(), [](Renderer& r) {
        r.beginClip({});
        // No stencil shape was drawn, so this clip lets nothing through; if it lasted into the
        // next frame, the red there would be missing.
        r.beginClipContent();
    });
    auto px = both_.frame(both_.gles(), [](Renderer& r) {
        QuadCommand all;
        all.dest = {0, 0, 64, 64};
        all.color = kRed;
        r.drawQuad(all);
    });
    EXPECT_EQ(px.at(32, 32), kRed);
    EXPECT_EQ(log.count("clips still open"), 1);
}

} // namespace

TEST_F(GlesRendererTest, LetterboxedBothRenderersDrawTheSceneBetweenTheSameBars) {
    // A scene twice as wide as high on the square output: bars above and below.
    const Size points{32, 16};
    auto draw = [&](Renderer& r) {
        QuadCommand all;
        all.dest = {0, 0, points.width, points.height};
        all.color = kRed;
        r.drawQuad(all);
        QuadCommand out; // hangs out of the scene: the bars hide it
        // Scaled by 2, its 8 points below the scene would cover the whole lower bar at the left
        // edge, where the last check looks.
        out.dest = {-8, -8, 12, 12};
        out.color = kRed;
        r.drawQuad(out);
    };
    both_.sdl().setLetterbox(true);
    both_.gles().setLetterbox(true);
    auto sdl = both_.frame(both_.sdl(), draw, points);
    auto gles = both_.frame(both_.gles(), draw, points);
    both_.sdl().setLetterbox(false);
    both_.gles().setLetterbox(false);
    for (const auto* px : {&sdl, &gles}) {
        // For a 64 x 64 output the scene is scaled by 2 to 64 x 32, which leaves 16 rows above and
        // below: rows 17 and 15 lie on either side of the upper edge, and row 49 just past the
        // lower.
        const int w = px->w, h = px->h;
        EXPECT_EQ(px->at(w / 2, h / 2), kRed);
        EXPECT_EQ(px->at(0, h / 4 + 1), kRed);     // the box's top row, y from the top
        EXPECT_EQ(px->at(0, h / 4 - 1), kBlack);   // the bar above
        EXPECT_EQ(px->at(0, 3 * h / 4 + 1), kBlack); // the bar below
    }
}
