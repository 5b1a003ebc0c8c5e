// Set-up of the hero's tests on top of the level runtime's (LevelTest): maps
// drawn as text and written as TMX files into a temporary asset folder, the
// sprite frames whose sizes the entities take (the hero is 40 x 60), and
// the HUD strip picture whose height the path finder reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "game/actors/hero.h"
#include "tests/game/hero/tmx_text.h"
#include "tests/game/level/level_fixture.h"

class HeroTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        addFrame("rolewait1.png", 40, 60);
        addFrame("doorinside.png", 60, 80);
        addFrame("key.png", 20, 20);
        for (const char* f : {"triangle1.png", "triangle2.png", "triangle3.png"}) addFrame(f, 24, 24);
        engine::textures().add("topui/2.png", engine::make<engine::Texture>("topui/2.png", engine::Size(320, 60)));
    }

    void TearDown() override {
        LevelTest::TearDown();
        engine::spriteFrames().clear();
        engine::textures().clear();
    }

    static void addFrame(const char* name, float w, float h) {
        auto texture = engine::make<engine::Texture>(std::string("test/") + name, engine::Size(w, h));
        engine::spriteFrames().addSpriteFrame(engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, w, h)),
                                              name);
    }

    // Writes the map as level `level` into a folder of its own and runs it
    // (the running scene from then on, as LevelTest::load does).
    GameScene* loadMap(const TextMap& map, const std::vector<MapObject>& objects, int level = 1) {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : folder)
            if (c == '/') c = '_';
        fs::path dir = fs::path(::testing::TempDir()) / "tovel_hero" / folder / std::to_string(serial_++);
        fs::create_directories(dir);
        char name[32];
        std::snprintf(name, sizeof name, "%d.tmx", level);
        std::ofstream(dir / name) << tmxText(map, objects);
        return runLevel(dir.string(), level);
    }

    // The path as (x, y) pairs.
    static std::vector<std::pair<float, float>> road(GameScene* g) {
        std::vector<std::pair<float, float>> out;
        for (const auto& n : g->road) out.emplace_back(n->x, n->y);
        return out;
    }

    // Moves the hero's bottom-left corner to (x, y).
    static void putHero(float x, float y) {
        person->x = x;
        person->y = y;
        person->setPosition(x, y);
    }

    int serial_ = 0;
    engine::log::Capture quiet_; // the missing pictures of a level without assets
};
