// Freezing a level under an overlay: the running actions of the level scene
// and everything in it are paused (and remembered), its per-frame update is
// stopped and every entity's looping sound is paused. Thawing undoes each
// step. Main thread only.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/node.h"

class GameScene;

struct LevelFreeze {
    // The nodes whose actions were paused; they are kept alive while frozen.
    std::vector<engine::RefPtr<engine::Node>> paused;
    bool frozen = false;

    void visitState(engine::StateArchive& a);
};

// Pauses the actions of every node under `scene` that has running actions,
// except the subtree of `skip` (the overlay itself), stops the scene's
// update and pauses the entities' looping sounds.
LevelFreeze freezeLevel(GameScene* scene, engine::Node* skip = nullptr);

// Resumes the remembered actions, restarts the scene's update and resumes
// the looping sounds. Does nothing for a freeze that was already thawed.
void thawLevel(GameScene* scene, LevelFreeze& freeze);

// Forgets the remembered actions without resuming them (the level is being
// left).
void dropFreeze(LevelFreeze& freeze);

// The looping sound of every entity of `objects`.
void pauseEntitySounds();
void resumeEntitySounds();
