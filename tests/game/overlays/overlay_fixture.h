// Shared set-up of the overlay tests: the level fixture (tests/game/level)
// on the maps and layouts of fixtures/levels (levels 1, 2, 3, 15 and 16; the
// layouts give their buttons sizes, so taps reach them), the stand-in record
// emptied, a start scene hook that counts, and a real encrypted progress
// database when a test asks for one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/director/transition.h"
#include "engine/gui/gui_layer.h"
#include "engine/scene/particle_system.h"
#include "game/level/pending_hooks.h"
#include "game/shell/hooks.h"
#include "game/shell/time.h"
#include "game/store/database.h"
#include "game/store/seed.h"
#include "game/store/write_path.h"
#include "tests/game/level/level_fixture.h"

class OverlayTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        startScenes = 0;
        setStartSceneHook([this] { ++startScenes; });
        sGlobal::timerIndex = clocktimeGetTime(); // no stamina refill due

    }

    void TearDown() override {
        setStartSceneHook(nullptr);
        LevelTest::TearDown();
        if (!dbdir.empty()) {
            closedb();
            stopsqlthread();
            std::filesystem::remove_all(dbdir);
        }
    }

    GameScene* play(int level) { return load("levels", level); }

    // A seeded progress database of 90 levels, open as the game's.
    void openProgress() {
        char pattern[] = "/tmp/tovel-overlays-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dbdir = pattern;
        std::string error, path = dbdir + "/tovel.db";
        ASSERT_TRUE(store::createAndSeed(path, 90, nullptr, &error)) << error;
        sGlobal::pdb = store::openDatabase(path, store::OpenMode::Existing, &error);
        ASSERT_NE(sGlobal::pdb.load(), nullptr) << error;
        ASSERT_TRUE(startsqlthread());
    }

    // Runs a statement and waits for it.
    static void store(const std::string& sql) {
        push_sql(sql.c_str());
        ASSERT_TRUE(drain_sql(5000));
    }

    static std::string cellOf(const std::string& sql) {
        EXPECT_TRUE(drain_sql(5000));
        return sql_select(sql.c_str()).cell(0, 0);
    }

    // The kind of the layer that the scene switched to (through its fade)
    // starts with ("SecondScene", "LevelScene", "GameScene"), or "".
    static std::string nextScreen() {
        engine::Scene* s = engine::director().nextScene();
        if (!s) s = engine::director().runningScene();
        if (auto* t = dynamic_cast<engine::Transition*>(s)) s = t->inScene();
        if (!s || s->children().empty()) return "";
        return s->children().front()->kind();
    }

    // A tap at the centre of the widget `name` of `gui` (down, then up in
    // the next frame).
    void tapWidget(engine::GuiLayer* gui, const std::string& name) {
        ASSERT_NE(gui, nullptr);
        engine::Widget* w = engine::findWidgetIn(gui, name);
        ASSERT_NE(w, nullptr) << name;
        engine::Size s = w->contentSize();
        engine::Vec2 at = w->convertToWorldSpace({s.width / 2, s.height / 2});
        engine::director().input().touchBegan(7, at.x, at.y);
        frames(1);
        engine::director().input().touchEnded(7, at.x, at.y);
        frames(1);
    }

    // A tap on the map, and whether the level's own touch handling saw it:
    // a tap the level handles moves its tap burst to the tapped place.
    bool levelSawTap(float x, float y) {
        GameScene* level = GameScene::pGame;
        if (!level || !level->touchparticle) {
            ADD_FAILURE() << "no level with a tap burst";
            return false;
        }
        level->touchparticle->setPosition({-1000, -1000});
        engine::director().input().touchBegan(8, x, y);
        frames(1);
        engine::director().input().touchEnded(8, x, y);
        frames(1);
        engine::Vec2 at = level->touchparticle->position();
        return at.x != -1000 || at.y != -1000;
    }

    int startScenes = 0;
    std::string dbdir;
};
