// eWoodBox (RoleType 1): a box that falls, blocks walkers and guards' sight
// (a barrier), and breaks what it lands on. A box that gets to a fall step
// above 3 pixels a frame is `falling`: it kills a visible guard it touches
// (20 points) and breaks a floor rift. A box that hits the ground that fast
// is smashed and gone the next frame; one that drops only a short way lands
// and stays. Touching a plate breaks it, and a box moving 2 pixels a frame
// or more vertically makes the plate sink. A box hanging over a ledge by one
// corner slides off it, 6 pixels a frame. Main thread only; made by the
// level loader.
#pragma once

#include "game/actors/origin.h"

class eWoodBox : public Origin {
public:
    // "woodbox.png" up to level 15, "woodbox_2.png" after, in the scene layer
    // (z 11); in objects and collisions (the loader adds it to the barriers).
    explicit eWoodBox(GameScene* scene);
    const char* kind() const override { return "eWoodBox"; }
    void visitState(engine::StateArchive& a) override;

    // Removal, breaking, then the fall step.
    int logic(float dt) override;
    void collisioncheck(Origin* other) override;
    // Code 2 (the end of the breaking): dead 2.
    void actionOver(engine::Node* node, int data) override;

    static constexpr int kBreaking = 15; // `state` once the animation runs

    int falling = 0; // has fallen fast enough to be dangerous; never cleared
    int smashed = 0; // hit the ground too fast: gone at the next frame

private:
    void fallStep();
};
