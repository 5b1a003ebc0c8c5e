// Shared set-up of the front-end tests: the overlay fixture's fresh engine
// and game state on the built asset pack (its layouts, sprite sheets and
// animations, as the start screen loads them), a real encrypted progress
// database, and helpers to show a screen and to tap its widgets.
#pragma once

#include <string>

#include "engine/assets/animation_cache.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/scene/scene.h"
#include "game/frontend/screen_report.h"
#include "tests/game/overlays/overlay_fixture.h"

class FrontendTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        engine::files().setAssetRoot(TOVEL_ASSET_DIR);
        for (const char* base : {"role", "tool", "tovelshop_1/tovelshop0", "tovelshop_1/tovelshop1",
                                 "tovelstart_1/tovelstart0", "tovelstart_1/tovelstart1",
                                 "tovelreward_1/tovelreward0"})
            engine::spriteFrames().addSpriteSheet(std::string(base) + ".plist", std::string(base) + ".png");
        for (const char* file : {"animations.plist", "animations1.plist"}) engine::animations().addAnimationFile(file);
        sGlobal::levelnum = 90;
        sGlobal::tiliTip = 1;
    }

    // Shows the scene `make` makes as the running scene at once. A level
    // still running is torn down as leaving it does, and the engine is reset
    // first: a reset drops the actions and timers of every node.
    template <class Make> void show(Make make) {
        if (GameScene::pGame) GameScene::pGame->ReleaseAll();
        if (engine::director().runningScene()) engine::director().reset();
        engine::RefPtr<engine::Scene> scene = make();
        ASSERT_NE(scene, nullptr);
        engine::director().runWithScene(scene);
    }

    // Ticks frames until no fade runs (at most 3 s).
    void settle() {
        for (int i = 0; i < 180; ++i) {
            engine::Scene* s = engine::director().runningScene();
            if (!engine::director().nextScene() && !dynamic_cast<engine::Transition*>(s)) return;
            frames(1);
        }
    }

    // The first layer of the running scene, as T (null when it is another).
    template <class T> T* screen() {
        engine::Scene* s = engine::director().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<T*>(s->children().front().get());
    }

    // A tap where the hosts' tap scripts press the button `name`.
    bool press(const std::string& name) {
        std::optional<engine::Vec2> at = screenButtonPoint(name);
        if (!at) return false;
        engine::director().input().touchBegan(9, at->x, at->y);
        frames(1);
        engine::director().input().touchEnded(9, at->x, at->y);
        frames(1);
        return true;
    }
};
