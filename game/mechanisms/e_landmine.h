// eLandmine (RoleType 29): the dizziness mine that the dizziness tool drops
// at the hero's feet. A cook whose middle strip crosses the mine's middle
// strip, or a clown or maidservant on any overlap, is made dizzy for 600
// frames and sets it off; the scarecrow and the butcher walk over it. A mine
// that went off counts toward the "dizzinessnum" achievement (banners at
// the 1st, 50th and 100th) and goes in the same frame's logic pass.
// Main thread only.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "game/actors/origin.h"

class eLandmine : public Origin {
public:
    // The dizziness tool's maker: a mine with its bottom-left corner at
    // `at`, registered and shown (objects, collisions, the level layer).
    static engine::RefPtr<eLandmine> create(GameScene* scene, engine::Vec2 at);

    // "dizzinesstool0.png" running "dizzinesstool" for ever, on the level
    // layer (z 10), in objects and collisions.
    explicit eLandmine(GameScene* scene);
    const char* kind() const override { return "eLandmine"; }

    // The thin middle strip: (x + 10 width/21, y, width/21, height).
    engine::Rect GetBound() override;
    // Once set off: counted, announced, its trigger fired, gone (0).
    int logic(float dt) override;
    void collisioncheck(Origin* other) override;
};
