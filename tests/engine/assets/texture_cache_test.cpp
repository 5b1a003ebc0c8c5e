/*
 * Tests the texture cache, the header reader that finds a picture's size, and the character atlas
 * built on a texture. Cache tests use fixture files and check that a texture is identified by the
 * file reached, not by the name asked for. Header tests feed hand-written bytes, so no picture has
 * to be decoded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "asset_test_support.h"
#include "engine/assets/char_atlas.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

class TextureCacheTest : public AssetTest {};

TEST_F(TextureCacheTest, SizeComesFromThePngHeader) {
    RefPtr<Texture> t = textures().get("pictures/tiles.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size(), Size(64, 32));
    EXPECT_EQ(t->path(), fixture("pictures/tiles.png"));
}

TEST_F(TextureCacheTest, OneFileIsOneTextureWhateverNameReachesIt) {
    RefPtr<Texture> a = textures().get("pictures/crate.png");
    // From here the short name crate.png resolves to the file already loaded, so it must give the
    // same texture and leave one cache entry. Removing by the short name then drops it for the
    // long name too.
    files().addSearchPath("pictures");
    RefPtr<Texture> b = textures().get("crate.png");
    EXPECT_EQ(a, b);
    EXPECT_EQ(textures().size(), 1u);
    EXPECT_EQ(textures().find("crate.png"), a);
    textures().remove("crate.png");
    EXPECT_FALSE(textures().find("pictures/crate.png"));
}

TEST_F(TextureCacheTest, MissingOrUnreadablePictureGivesNullAndOneLine) {
    for (const char* name : {"pictures/none.png", "search/notes.png", "../escape.png"}) {
        log::Capture cap;
        EXPECT_FALSE(textures().get(name)) << name;
        EXPECT_EQ(cap.lines().size(), 1u) << name;
    }
    // Failed loads must leave nothing in the cache.
    EXPECT_EQ(textures().size(), 0u);
}

TEST(ImageHeader, PngAndJpegSizes) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0, 0, 0x01, 0x2C, 0, 0, 0, 0x64};
    // The width is the big-endian bytes 00 00 01 2C, which is 300, and the height ends in 64 hex,
    // which is 100.
    EXPECT_EQ(imageSizeFromHeader(png), Size(300, 100));

    // SOI, an APP0 segment to skip, a fill byte, then SOF2 (progressive).
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC2,
                                 0x00, 0x11, 0x08, 0x00, 0x78, 0x01, 0x40, 0x03};
    // A JPEG frame header stores height before width: 00 78 is 120 and 01 40 is 320, so the two
    // must be swapped into Size.
    EXPECT_EQ(imageSizeFromHeader(jpeg), Size(320, 120));

    // Twenty bytes end right after the width, so the height is missing.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + 20);
    EXPECT_FALSE(imageSizeFromHeader(truncated));
    std::vector<uint8_t> zeroWidth = png;
    zeroWidth[18] = zeroWidth[19] = 0;
    EXPECT_FALSE(imageSizeFromHeader(zeroWidth));
    // Scan data starts here before any frame header, so no size can follow.
    std::vector<uint8_t> jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02};
    EXPECT_FALSE(imageSizeFromHeader(jpegNoFrame));
    // A segment's length counts its own two bytes, so 0 is invalid, and a reader that trusted it
    // would make no progress.
    std::vector<uint8_t> jpegBadLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00};
    EXPECT_FALSE(imageSizeFromHeader(jpegBadLength));
}

TEST_F(TextureCacheTest, CharAtlasCells) {
    auto atlas = CharAtlas::load("fonts/atlas.png", Size(12, 16), '0'); // 132 x 16: eleven cells
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->cellCount(), 11);
    EXPECT_EQ(atlas->cellFor('0'), Rect(0, 0, 12, 16));
    // The colon follows 9 in ASCII, so it is cell 10 and starts at 10 * 12 = 120. The semicolon
    // would be cell 11, one past the end.
    EXPECT_EQ(atlas->cellFor(':'), Rect(120, 0, 12, 16));
    EXPECT_FALSE(atlas->cellFor(';'));
    EXPECT_FALSE(atlas->cellFor('/'));

    auto grid = CharAtlas(make<Texture>("grid", Size(40, 40)), Size(20, 20), 'A');
    // D is index 3 and the grid is two cells wide, so it lands in row 1, column 1.
    EXPECT_EQ(grid.cellFor('D'), Rect(20, 20, 20, 20)) << "cells run row by row";

    log::Capture cap;
    // A zero cell width would make the column count a division by zero, so loading must refuse it.
    EXPECT_FALSE(CharAtlas::load("fonts/atlas.png", Size(0, 16), '0'));
    EXPECT_FALSE(CharAtlas::load("fonts/none.png", Size(12, 16), '0'));
    EXPECT_EQ(cap.lines().size(), 2u);
}

} // namespace
