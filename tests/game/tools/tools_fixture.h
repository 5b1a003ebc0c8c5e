// Set-up of the tool strip's and the pick-up items' tests on top of the
// hero's (HeroTest): the strip's pictures, owned stock set before a level
// loads, and the strip's cells found by their index.
#pragma once

#include <string>

#include "engine/gui/table_view.h"
#include "engine/scene/label.h"
#include "engine/services/settings.h"
#include "game/level/tool_node.h"
#include "game/level/tool_table_view.h"
#include "game/store/settings_keys.h"
#include "tests/game/hero/hero_fixture.h"

class ToolsTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        for (const char* f : {"toolbk.png", "toolnumbk.png", "equipment.png", "toolhammer.png",
                              "toolspellbook.png", "tooleye.png", "tooladsorb.png", "toolremovemagic.png"})
            addFrame(f, 56, 56);
        for (const char* f : {"hammer.png", "dizziness.png", "spellbook.png", "toolfrozen.png", "toolruin.png",
                              "toolshoe.png", "toolhide.png"})
            addFrame(f, 44, 44);
    }

    static ToolNode* entry(GameScene* g, int id) {
        for (const auto& n : g->toolnodes)
            if (n->toolid == id) return n.get();
        return nullptr;
    }

    // The shown cell with that index (the strip at its first place shows
    // cells 0..9), or null.
    static engine::TableViewCell* cell(GameScene* g, int index) {
        return g->toolview ? g->toolview->cellAtIndex(static_cast<size_t>(index)) : nullptr;
    }

    static std::string cellText(engine::TableViewCell* c) {
        auto* label = dynamic_cast<engine::Label*>(c->getChildByTag(111));
        return label ? label->string() : "<no label>";
    }

    // The window point at the middle of cell `index` (window = map size).
    static engine::Vec2 cellPoint(GameScene* g, int index) {
        engine::Rect r = g->toolview->cellRect(static_cast<size_t>(index));
        return g->toolview->container()->convertToWorldSpace(
            {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }

    // Ends the level a case of a table loaded, with fresh settings.
    void endLevel() {
        if (GameScene::pGame) GameScene::pGame->ReleaseAll();
        engine::director().reset();
        clearLists();
        engine::setSettings(nullptr);
    }

    // How many statements handed to the write path contain `part`.
    static long written(const std::string& part) {
        long n = 0;
        for (const auto& s : statements()) n += s.find(part) != std::string::npos;
        return n;
    }

    static void giveSlot(int tool, int slot) {
        engine::settings().setInt("tool" + std::to_string(slot), tool);
        engine::settings().setInt("toolTem" + std::to_string(tool), slot);
    }
};
