/*
 * Takes a cracked wall from whole to gone: `dead` 1 starts the animation once, its closing call
 * sets 2 through actionOver, and the next logic call fires the trigger and returns 0.
 */
#include "game/mechanisms/e_wall_rift.h"

#include <vector>

#include "engine/actions/composite_actions.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"

eWallRift::eWallRift(GameScene* owner) : Origin(owner) {
    type = kWallRift;
    initFromFrameName("wallrift.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 7);
    objects.push(this);
    collisions.push(this);
}

int eWallRift::logic(float) {
    if (dead == 0) return 1;
    if (dead == 1) {
        if (state != kBreaking) {
            // Marks the animation as started, or each frame at dead 1 would stop it and begin
            // again.
            state = kBreaking;
            stopAllActions();
            std::vector<engine::RefPtr<engine::Action>> steps;
            if (auto anim = getAnimateFromType(kNoKind, "wallriftdied")) steps.push_back(anim);
            // Needed with or without an animation, as nothing else here leads from 1 to 2.
            steps.push_back(overCall(0));
            runAction(engine::Sequence::create(steps));
        }
        return 1;
    }
    TryTrigger();
    return 0;
}

void eWallRift::actionOver(engine::Node*, int) {
    dead = 2;
}
