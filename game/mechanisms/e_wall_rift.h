// eWallRift (RoleType 3): a cracked wall, a barrier to guards and paths. A
// running butcher smashes it (it leaves the barrier list and gets dead 1),
// as does the ruin tool: it plays "wallriftdied", then fires its trigger and
// is gone. Main thread only; made by the level loader.
#pragma once

#include "game/actors/origin.h"

class eWallRift : public Origin {
public:
    // The frame "wallrift.png" in the role batch (z 7); in objects and
    // collisions (the loader adds it to the barriers).
    explicit eWallRift(GameScene* scene);
    const char* kind() const override { return "eWallRift"; }

    // dead 0: nothing; 1: the breaking animation (once); 2: fires its
    // trigger and goes (0).
    int logic(float dt) override;
    // Any code (the end of the breaking): dead 2.
    void actionOver(engine::Node* node, int data) override;

    static constexpr int kBreaking = 15; // `state` once the animation runs
};
