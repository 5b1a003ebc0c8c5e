// eRift (RoleType 28): a crack in a floor. Broken (dead 1: by a falling wood
// box, or the ruin tool) it plays "riftdied" and then takes out the four
// floor tiles of the row above the tile that holds its bottom-left corner,
// so that whatever stands there falls and paths lead through the hole.
// It fires no trigger. Main thread only; made by the level loader.
#pragma once

#include "game/actors/origin.h"

class eRift : public Origin {
public:
    // The picture "rift.png" in the scene layer (z 3); in objects and
    // collisions.
    explicit eRift(GameScene* scene);
    const char* kind() const override { return "eRift"; }

    // dead 0: nothing; 1: the breaking animation (once); 2: the tiles go and
    // so does the rift (0).
    int logic(float dt) override;
    // Any code (the end of the breaking): dead 2.
    void actionOver(engine::Node* node, int data) override;

    static constexpr int kBreaking = 15; // `state` once the animation runs
};
