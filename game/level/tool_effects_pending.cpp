// Log-only stand-ins for the tool effects, which are built in their own
// files: each says once that it was skipped and changes nothing (no tool is
// selected, spent or applied). This file goes when the effects land.
#include <set>

#include "engine/core/log.h"
#include "game/level/game_scene.h"

namespace {

void skippedEffect(const char* what) {
    static std::set<const char*> told;
    if (told.insert(what).second)
        engine::log::info("level: tool effect not built yet, skipped: %s", what);
    else
        engine::log::debug("level: tool effect not built yet, skipped: %s", what);
}

} // namespace

void GameScene::HammerEffect(ToolNode*) { skippedEffect("HammerEffect"); }
void GameScene::SpellBookEffect(ToolNode*) { skippedEffect("SpellBookEffect"); }
void GameScene::DizzinessEnemy(ToolNode*) { skippedEffect("DizzinessEnemy"); }
void GameScene::FrozenEffect(ToolNode*) { skippedEffect("FrozenEffect"); }
void GameScene::RuinEffect(ToolNode*) { skippedEffect("RuinEffect"); }
void GameScene::EyeEffect(ToolNode*) { skippedEffect("EyeEffect"); }
void GameScene::RemoveMagicEffect(ToolNode*) { skippedEffect("RemoveMagicEffect"); }
void GameScene::ShoeEffect(ToolNode*) { skippedEffect("ShoeEffect"); }
void GameScene::HideEffect(ToolNode*) { skippedEffect("HideEffect"); }
void GameScene::AdsorbEffect(ToolNode*) { skippedEffect("AdsorbEffect"); }
void GameScene::ReviveEffect(ToolNode*) { skippedEffect("ReviveEffect"); }
