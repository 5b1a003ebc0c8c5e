/*
 * Builds the new scene before touching the director, so a failed build leaves whatever is running
 * in place.
 */
#include "game/level/level_start.h"

#include <string>

#include "engine/assets/file_utils.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "game/level/game_scene.h"
#include "game/shell/hooks.h"

bool startLevelScene() {
    engine::RefPtr<engine::Scene> scene = GameScene::scene();
    if (!scene) return false;
    engine::Director& d = engine::director();
    if (!d.runningScene())
        d.runWithScene(scene);
    else
        d.replaceScene(engine::FadeTransition::create(0.7f, scene));
    return true;
}

bool canStartLevel(int level) {
    return engine::files().exists(std::to_string(level) + ".tmx");
}

void registerLevelRuntime() {
    // The level number passed in is ignored; sGlobal::level must already hold the wanted level
    // when the hook runs.
    setLevelStartHook([](int) { return startLevelScene(); });
}
