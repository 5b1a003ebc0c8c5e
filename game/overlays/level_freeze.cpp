/*
 * Freezes a level by walking its node tree for nodes with running actions and keeping that list,
 * with a frozen flag, in the LevelFreeze. The thaw resumes exactly that list, so the same
 * LevelFreeze has to come back to thawLevel or dropFreeze.
 */
#include "game/overlays/level_freeze.h"

#include "engine/core/state_archive.h"
#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "game/actors/origin.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"

namespace {

void collectRunning(engine::Node* node, engine::Node* skip, std::vector<engine::RefPtr<engine::Node>>& out) {
    // Returning here cuts off the whole subtree of skip, so an overlay that is a child of the
    // scene keeps animating.
    if (!node || node == skip) return;
    if (node->runningActionCount() > 0) out.emplace_back(node);
    for (const auto& child : node->children()) collectRunning(child.get(), skip, out);
}

} // namespace

LevelFreeze freezeLevel(GameScene* scene, engine::Node* skip) {
    LevelFreeze freeze;
    if (!scene) return freeze;
    collectRunning(scene, skip, freeze.paused);
    for (const auto& node : freeze.paused) engine::director().actionManager().pauseTarget(node.get());
    scene->unscheduleUpdate();
    pauseEntitySounds();
    freeze.frozen = true;
    return freeze;
}

// The flag makes a second thaw a no-op. With a null scene the actions and sounds still resume;
// only the update is left out.
void thawLevel(GameScene* scene, LevelFreeze& freeze) {
    if (!freeze.frozen) return;
    for (const auto& node : freeze.paused) engine::director().actionManager().resumeTarget(node.get());
    freeze.paused.clear();
    freeze.frozen = false;
    if (scene) scene->scheduleUpdate();
    resumeEntitySounds();
}

// Sounds stay paused, and a later thawLevel does nothing.
void dropFreeze(LevelFreeze& freeze) {
    freeze.paused.clear();
    freeze.frozen = false;
}

void pauseEntitySounds() {
    for (const auto& e : objects)
        if (e->loopsound != 0) engine::audio().pauseEffect(e->loopsound);
}

void resumeEntitySounds() {
    for (const auto& e : objects)
        if (e->loopsound != 0) engine::audio().resumeEffect(e->loopsound);
}

void LevelFreeze::visitState(engine::StateArchive& a) {
    a.field("paused", paused);
    a.field("frozen", frozen);
}
