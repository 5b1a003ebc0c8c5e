// Shared set-up of the asset tests: the fixtures folder as asset root, empty
// caches and search paths before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/animation_cache.h"
#include "engine/assets/bitmap_font.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        engine::files().setAssetRoot(TOVEL_FIXTURES);
        engine::files().setSearchPaths({});
        engine::textures().clear();
        engine::spriteFrames().clear();
        engine::animations().clear();
        engine::bitmapFonts().clear();
    }
    static std::string fixture(const std::string& name) { return std::string(TOVEL_FIXTURES) + "/" + name; }
};
