// eTrampoline (RoleType 31): a springboard on the floor. A hero who stands
// still on it (no path, not airborne, not steering a cook) is squashed down
// with it for half a second and then thrown up and forward: a jump of 0.8 s
// that the hero's airborne branch follows and lands (game/actors/hero.cpp).
// It falls like any entity and is never removed by the ruin tool.
// Main thread only; made by the level loader.
#pragma once

#include "game/actors/origin.h"

class eTrampoline : public Origin {
public:
    enum State {
        kReady = 0,
        kSquashing = 14,
    };

    // "trampoline.png" in the role batch (z 3), in objects and collisions.
    explicit eTrampoline(GameScene* scene);
    const char* kind() const override { return "eTrampoline"; }

    // Falls; gone (no trigger) once dead.
    int logic(float dt) override;
    // Starts the squash under a standing hero.
    void collisioncheck(Origin* other) override;
    // End of the squash (any code): the hero is launched unless he died.
    void actionOver(engine::Node* node, int data) override;
};
