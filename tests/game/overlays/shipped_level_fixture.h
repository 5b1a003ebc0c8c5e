// The overlay fixture on the shipped levels (the built asset pack, with the
// sheets and animations the start screen preloads), with the player's two
// moves the level tests make: a tap, and waiting until the hero stands
// still. And the bytes of a file, to show a save or settings file unchanged.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/animation_cache.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "game/actors/hero.h"
#include "tests/game/overlays/overlay_fixture.h"

// The whole file; empty when it cannot be read.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShippedLevelTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // What the start screen preloads for the shipped levels.
        engine::files().setAssetRoot(TOVEL_ASSET_DIR);
        for (const char* base : {"role", "tool"})
            engine::spriteFrames().addSpriteSheet(std::string(base) + ".plist", std::string(base) + ".png");
        for (const char* file : {"animations.plist", "animations1.plist"}) engine::animations().addAnimationFile(file);
    }

    void tap(float x, float y) {
        engine::director().input().touchBegan(9, x, y);
        frames(1);
        engine::director().input().touchEnded(9, x, y);
    }
    // Runs until the hero stands still (no path left, not walking or
    // climbing) or the level is decided; false when that takes too long.
    bool runUntilStill(int cap = 1800) {
        for (int i = 0; i < cap; ++i) {
            frames(1);
            if (sGlobal::ispass || sGlobal::isover) return true;
            if (!person || !GameScene::pGame) return false;
            if (GameScene::pGame->road.empty() && person->state != Hero::kWalking && person->state != Hero::kClimbing)
                return true;
        }
        return false;
    }
};
