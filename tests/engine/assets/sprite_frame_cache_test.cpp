/*
 * Covers the sprite frame cache: sheets loaded from a plist and its picture, frames added from an
 * already parsed plist, and lookups by frame name. File-based tests go through addSpriteSheet(),
 * which also finds the texture, while the inline ones build a plist with sheet() and pass their
 * own texture to addSpriteFrames(). Its return value is the number of frames accepted. All of them
 * act on the one cache behind spriteFrames(), so a test that reuses frame names has to clear it in
 * between.
 */
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

class SpriteFrameCacheTest : public AssetTest {};

// Wraps frame entries in the smallest sheet: a frames dictionary and metadata holding the format
// number, which decides the keys each frame is read from.
std::string sheet(int format, const std::string& frames) {
    return "<plist><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer></dict></dict></plist>";
}

TEST_F(SpriteFrameCacheTest, RotatedTrimmedFrameFromSheetFile) {
    ASSERT_TRUE(spriteFrames().addSpriteSheet("sheets/sheet.plist"));
    RefPtr<SpriteFrame> f = spriteFrames().get("rolewait1.png");
    ASSERT_TRUE(f);
    // The texture is named by the metadata, beside the plist.
    EXPECT_EQ(f->texture(), textures().find("sheets/sheet.png").get());
    // The rectangle keeps the upright size, 30 wide and 40 high, even though the frame is stored
    // rotated in the sheet; rotated() carries that fact separately.
    EXPECT_EQ(f->rect(), Rect(2, 4, 30, 40));
    EXPECT_TRUE(f->rotated());
    EXPECT_EQ(f->offset(), Vec2(1, -2));
    EXPECT_EQ(f->originalSize(), Size(40, 52));
    RefPtr<SpriteFrame> plain = spriteFrames().get("rolewait2.png");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->rotated());
    EXPECT_EQ(plain->originalSize(), Size(20, 20));
}

TEST_F(SpriteFrameCacheTest, MissingFrameGivesNullAndOneLine) {
    // Naming the picture explicitly is the other way to load a sheet. The load comes before the
    // capture, so just the lookups below are counted.
    spriteFrames().addSpriteSheet("sheets/sheet.plist", "sheets/sheet.png");
    log::Capture cap;
    EXPECT_FALSE(spriteFrames().get("rolewait7.png"));
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("rolewait7.png"));
    EXPECT_FALSE(spriteFrames().find("rolewait7.png"));
    // The total is still one after both lookups: get() reports a missing name, while find() suits
    // callers that merely want to ask.
    EXPECT_EQ(cap.lines().size(), 1u) << "find() is silent";
}

// All four formats must end in the same rectangle, offset and original size. Format 0 spells out
// each number and may carry a negative original height, so -52 has to read as 52. Format 3 gives
// textureRect as 40 by 30, the area as it lies rotated in the sheet, so the upright 30 by 40 has
// to be recovered. Formats 0 and 1 have no rotation key and expect false.
TEST_F(SpriteFrameCacheTest, EveryFormatReadsTheSameFrame) {
    // The rotated, trimmed frame of the sheet fixture written in each format.
    struct Case {
        int format;
        const char* frame;
        bool rotated;
    } cases[] = {
        {0, "<key>x</key><integer>2</integer><key>y</key><integer>4</integer><key>width</key><integer>30</integer>"
            "<key>height</key><integer>40</integer><key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
            "<key>originalWidth</key><integer>40</integer><key>originalHeight</key><integer>-52</integer>",
         false},
        {1, "<key>frame</key><string>{{2,4},{30,40}}</string><key>offset</key><string>{1,-2}</string>"
            "<key>sourceSize</key><string>{40,52}</string>",
         false},
        {2, "<key>frame</key><string>{{2,4},{30,40}}</string><key>offset</key><string>{1,-2}</string>"
            "<key>rotated</key><true/><key>sourceSize</key><string>{40,52}</string>",
         true},
        {3, "<key>spriteSize</key><string>{30,40}</string><key>spriteOffset</key><string>{1,-2}</string>"
            "<key>spriteSourceSize</key><string>{40,52}</string><key>textureRect</key><string>{{2,4},{40,30}}</string>"
            "<key>textureRotated</key><true/><key>aliases</key><array><string>alias.png</string></array>",
         true},
    };
    auto tex = make<Texture>("sheet", Size(256, 256));
    for (auto& c : cases) {
        // Every format registers the same name f.png. Without clearing, a format that failed to
        // add its frame could still find the one left by the format before.
        spriteFrames().clear();
        PlistValue v = parsePlist(sheet(c.format, std::string("<key>f.png</key><dict>") + c.frame + "</dict>"));
        EXPECT_EQ(spriteFrames().addSpriteFrames(v, tex), 1) << "format " << c.format;
        RefPtr<SpriteFrame> f = spriteFrames().find("f.png");
        ASSERT_TRUE(f) << "format " << c.format;
        EXPECT_EQ(f->rect(), Rect(2, 4, 30, 40)) << "format " << c.format;
        EXPECT_EQ(f->rotated(), c.rotated) << "format " << c.format;
        EXPECT_EQ(f->offset(), Vec2(1, -2)) << "format " << c.format;
        EXPECT_EQ(f->originalSize(), Size(40, 52)) << "format " << c.format;
        EXPECT_EQ(f->texture(), tex.get());
    }
    // Works because format 3 runs last and nothing clears the cache after it. The comparison is of
    // pointers, so an alias must lead to the same frame object, not an equal copy.
    EXPECT_EQ(spriteFrames().find("alias.png"), spriteFrames().find("f.png")) << "format 3 aliases";
}

TEST_F(SpriteFrameCacheTest, MalformedFramesAreLeftOutWithOneLine) {
    auto tex = make<Texture>("sheet", Size(256, 256));
    // One usable frame sits beside three bad ones: a point where a rectangle belongs, a negative
    // width, and a string in place of a dictionary. The bad ones must not cost the sheet its good
    // frame, and together they produce one log line rather than three.
    PlistValue v = parsePlist(sheet(2, "<key>good.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
                                       "<key>nobox.png</key><dict><key>frame</key><string>{1,2}</string></dict>"
                                       "<key>neg.png</key><dict><key>frame</key><string>{{0,0},{-8,8}}</string></dict>"
                                       "<key>notdict.png</key><string>x</string>"));
    log::Capture cap;
    EXPECT_EQ(spriteFrames().addSpriteFrames(v, tex), 1);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(spriteFrames().has("good.png"));
    EXPECT_FALSE(spriteFrames().has("neg.png"));
    cap.clear();
    // An unknown format is refused for the sheet as a whole, even with no frames in it, and the
    // message names the number.
    EXPECT_EQ(spriteFrames().addSpriteFrames(parsePlist(sheet(7, "")), tex), 0);
    EXPECT_TRUE(cap.contains("format 7"));
}

TEST_F(SpriteFrameCacheTest, UnreadableSheetOrTextureFails) {
    log::Capture cap;
    EXPECT_FALSE(spriteFrames().addSpriteSheet("sheets/none.plist"));
    // The plist is readable here and the picture is not. No frame may stay registered without its
    // texture, hence the size of 0 at the end.
    EXPECT_FALSE(spriteFrames().addSpriteSheet("sheets/sheet.plist", "sheets/none.png"));
    EXPECT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(spriteFrames().size(), 0u);
}

} // namespace
