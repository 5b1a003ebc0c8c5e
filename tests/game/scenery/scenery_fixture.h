// Set-up of the scenery's and the other creatures' tests on top of the
// guards' (GuardTest: hero, guards, their frames and animations, the hall
// map): the pictures of the decorations, the bird and the grandfather, and
// small maps with a "role" and a "decorate" group written for any level
// number (the level decides the world index: 1-15 index 0, 16-30 index 1 ...).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "tests/game/guards/guard_fixture.h"
#include "tests/game/hero/tmx_text.h"

class SceneryTest : public GuardTest {
protected:
    void SetUp() override {
        GuardTest::SetUp();
        for (int i = 1; i <= 6; ++i) {
            addFrame(numbered("cirrus%d.png", i).c_str(), 96, 24);
            addFrame(numbered("branch%d.png", i).c_str(), 128, 96);
            addPicture(numbered("forelight%d.png", i), 160, 160);
        }
        for (int i = 1; i <= 7; ++i) addFrame(numbered("chunkgrass%d.png", i).c_str(), 32, 20);
        addFrame("stone1.png", 56, 36);
        addFrame("chunk.png", 56, 36);
        addPicture("chunkshadow.png", 64, 14);
        addFrame("unmatchedeffect0.png", 96, 64);
        addFrame("fly1.png", 32, 24);
        addFrame("grandpa.png", 72, 96);
        addAnimation("birdlow", 2);
        addAnimation("birdfly", 2);
        addAnimation("unmatchedeffect", 3);
    }

    void TearDown() override {
        GuardTest::TearDown();
        engine::textures().clear();
    }

    static std::string numbered(const char* pattern, int n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, n);
        return name;
    }

    static void addPicture(const std::string& name, float w, float h) {
        engine::textures().add(name, engine::make<engine::Texture>(name, engine::Size(w, h)));
    }

    // The name a sprite's picture was registered under (frames: "test/<frame>").
    static std::string pictureOf(const engine::Sprite* s) {
        return s && s->texture() ? s->texture()->path() : std::string();
    }

    // Writes level `level` (30 x 20 tiles, ground in the bottom row, standing
    // height 33) with the given role and decorate objects and runs it.
    GameScene* loadLevel(int level, const std::vector<MapObject>& role, const std::vector<MapObject>& decorate) {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : folder)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        fs::path dir = fs::path(::testing::TempDir()) / "tovel_scenery" / folder / std::to_string(serial_++);
        fs::create_directories(dir);
        TextMap map = groundMap();
        std::string text = tmxText(map, role);
        std::string group = " <objectgroup name=\"decorate\">\n";
        int id = 1000;
        for (const MapObject& o : decorate) {
            float top = static_cast<float>(map.height()) - o.y - o.height;
            group += "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(o.x) + "\" y=\"" +
                     std::to_string(top) + "\" width=\"" + std::to_string(o.width) + "\" height=\"" +
                     std::to_string(o.height) + "\">\n   <properties>\n    <property name=\"type\" value=\"" +
                     o.type + "\"/>\n";
            for (const auto& [k, v] : o.properties)
                group += "    <property name=\"" + k + "\" value=\"" + v + "\"/>\n";
            group += "   </properties>\n  </object>\n";
        }
        group += " </objectgroup>\n</map>\n";
        text.replace(text.rfind("</map>"), std::string::npos, group);
        std::ofstream(dir / numbered("%d.tmx", level)) << text;
        return runLevel(dir.string(), level);
    }

    // Every entity under `root` (the level layer and its role batch), in
    // drawing-list order.
    static std::vector<Origin*> entitiesUnder(engine::Node* root) {
        std::vector<Origin*> out;
        for (const auto& child : root->children()) {
            if (auto* e = dynamic_cast<Origin*>(child.get())) out.push_back(e);
            for (Origin* inner : entitiesUnder(child.get())) out.push_back(inner);
        }
        return out;
    }

    // The first entity of that kind name under the level.
    static Origin* findKind(GameScene* scene, const std::string& kind) {
        for (Origin* e : entitiesUnder(scene))
            if (kind == e->kind()) return e;
        return nullptr;
    }

    int serial_ = 0;
    engine::log::Capture quiet_; // pictures a test does not register
};
