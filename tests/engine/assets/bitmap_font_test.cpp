/*
 * Reads bitmap fonts both through the cache and straight from text. A good font is checked for
 * metrics, glyphs, kerning and page pictures. Broken ones must give null and exactly one log line.
 * Parsing only works out page names, while the cache also needs the pictures to load.
 */
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

class BitmapFontTest : public AssetTest {};

TEST_F(BitmapFontTest, ReadsMetricsGlyphsKerningAndPages) {
    RefPtr<BitmapFont> f = bitmapFonts().get("fonts/digits.fnt");
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->lineHeight(), 36);
    EXPECT_FLOAT_EQ(f->base(), 29);
    EXPECT_EQ(f->scale(), Size(128, 64));
    const BitmapGlyph* one = f->glyph('1');
    ASSERT_TRUE(one);
    EXPECT_EQ(one->rect, Rect(20, 0, 10, 26));
    EXPECT_FLOAT_EQ(one->xoffset, 4);
    EXPECT_FLOAT_EQ(one->yoffset, 3);
    EXPECT_FLOAT_EQ(one->xadvance, 20);
    EXPECT_FALSE(f->glyph('7'));
    // Kerning depends on the order of the pair: '1' then '0' is moved by -2, while the reverse has
    // no entry and gives 0.
    EXPECT_FLOAT_EQ(f->kerning('1', '0'), -2);
    EXPECT_FLOAT_EQ(f->kerning('0', '1'), 0);
    ASSERT_EQ(f->pageCount(), 1u);
    EXPECT_EQ(f->pageNames()[0], "fonts/digits.png");
    ASSERT_TRUE(f->page(0));
    EXPECT_EQ(f->page(0)->size(), Size(128, 64));
    // A page index at or past the count gives null.
    EXPECT_FALSE(f->page(1));
    EXPECT_EQ(bitmapFonts().get("fonts/digits.fnt"), f) << "cached";
}

TEST_F(BitmapFontTest, MalformedFontsGiveNullAndOneLine) {
    // This line is valid, so the cases built on it fail for what is added or left out after it.
    const char* common = "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n";
    std::string cases[] = {
        "",
        "info face=\"x\"\n",
        std::string("char id=65 x=0 y=0 width=1 height=1\n") + common,
        std::string(common),                                                       // page 0 has no file
        std::string(common) + "page id=1 file=\"a.png\"\n",
        std::string(common) + "page id=0 file=\"../../a.png\"\n",
        std::string(common) + "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=-1 height=1\n",
        std::string(common) + "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 page=3\n",
        std::string(common) + "page id=0 file=\"a.png\"\nchar id=99999999 x=0 y=0 width=1 height=1\n",
        std::string(common) + "page id=0 file=\"a.png\"\nkerning first=1 second=2\n",
        "common lineHeight=10 base=8 pages=100000\n",
        "common lineHeight=abc base=8\n",
    };
    for (auto& text : cases) {
        // A new capture for each text keeps the line counts of the cases apart.
        log::Capture cap;
        EXPECT_FALSE(BitmapFont::parse(text, "fonts/x.fnt")) << text;
        EXPECT_EQ(cap.lines().size(), 1u) << text;
    }
}

TEST_F(BitmapFontTest, MissingFileOrPagePictureGivesNullAndOneLine) {
    for (const char* name : {"fonts/none.fnt", "fonts/nopage.fnt"}) {
        log::Capture cap;
        EXPECT_FALSE(bitmapFonts().get(name)) << name;
        EXPECT_EQ(cap.lines().size(), 1u) << name;
    }
    // The same font text parses although its picture is absent, so the null above comes from
    // loading the page. The name is worked out from the .fnt file's folder.
    EXPECT_EQ(BitmapFont::parse(*files().readText("fonts/nopage.fnt"), "fonts/nopage.fnt")->pageNames()[0],
              "fonts/gone.png")
        << "page names resolve beside the .fnt";
}

} // namespace
