// Set-up of the tool effects' tests on top of the movers' (MoversTest, which
// brings the guards' frames and animations): a flat level drawn as text (30
// x 20 tiles of 32 px, ground floor with its top at y 32), optionally with
// a "maptip" layer, the effects' own frames and animations, strip entries
// made by hand, and a record of every unit an effect spends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "game/level/tool_node.h"
#include "game/overlays/tool_effects.h"
#include "tests/game/hero/tmx_text.h"
#include "tests/game/mechanisms/movers_fixture.h"

class ToolEffectsTest : public MoversTest {
protected:
    // Tool ids of the strip.
    enum Tool { kHammer = 1, kSpellBook, kDizziness, kFrozen, kRuin, kEye, kRemoveMagic, kShoe, kHide, kAdsorb, kRevive };

    void SetUp() override {
        MoversTest::SetUp();
        addFrame("frozeneffect1.png", 40, 60);
        addFrame("died0.png", 40, 40);
        addFrame("indicate0.png", 50, 30);
        addFrame("cookpeep1.png", 150, 64);
        addAnimation("frozeneffect", 2);
        addAnimation("indicate", 2);
        setToolSpentObserver([this](ToolNode* n) { spent.push_back(n); });
    }

    void TearDown() override {
        setToolSpentObserver({});
        MoversTest::TearDown();
        engine::textures().clear();
    }

    // The flat level; with `mapTip` it has a "maptip" layer of tileset
    // pictures (and asks for the remove-magic tip).
    GameScene* flat(bool mapTip = false) {
        TextMap map;
        for (int r = 0; r < 19; ++r) map.rows.push_back(std::string(30, '.'));
        map.rows.push_back(std::string(30, '#'));
        std::string text = tmxText(map, {});
        if (mapTip) {
            size_t mapEnd = text.find(">\n", text.find("<map")) + 2;
            text.insert(mapEnd,
                        " <properties><property name=\"removemagictip\" value=\"1\"/></properties>\n"
                        " <tileset firstgid=\"1\" name=\"maptip\" tilewidth=\"32\" tileheight=\"32\" columns=\"8\">\n"
                        "  <image source=\"maptip/maptip1.png\" width=\"256\" height=\"64\"/>\n </tileset>\n");
            std::string layer = " <layer name=\"maptip\" width=\"30\" height=\"20\">\n  <data encoding=\"csv\">\n";
            for (int i = 0; i < 600; ++i) layer += (i == 0 ? "" : ",") + std::string(i == 300 ? "2" : "0");
            layer += "\n  </data>\n </layer>\n";
            text.insert(text.find(" <objectgroup"), layer);
        }
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : folder)
            if (c == '/') c = '_';
        fs::path dir = fs::path(::testing::TempDir()) / "tovel_tool_effects" / folder / std::to_string(serial_++);
        fs::create_directories(dir);
        std::ofstream(dir / "1.tmx") << text;
        return runLevel(dir.string(), 1);
    }

    // A strip entry of that tool and count in the running level's list.
    ToolNode* entry(GameScene* scene, int id, int count = 1) {
        auto n = engine::make<ToolNode>();
        n->toolid = id;
        n->count = count;
        scene->toolnodes.push(n.get());
        return n.get();
    }

    // How many units of `n` the effects spent.
    int spentOf(const ToolNode* n) const { return static_cast<int>(std::count(spent.begin(), spent.end(), n)); }

    std::vector<ToolNode*> spent;
    int serial_ = 0;
    engine::log::Capture quiet_; // the pictures a level without assets misses
};
