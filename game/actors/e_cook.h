// eCook (RoleType 10): the plain guard. It patrols, spots and chases as
// every guard does (eEnemy), catches the hero by touch (Hero), bounces off
// boxes, gates, rifts and wall plates, stands on the two- and three-step
// plates, and is the one guard the hero can take over with the spell book.
// Main thread only; made by the level loader or by trigger 1304.
#pragma once

#include "game/actors/e_enemy.h"

class eCook : public eEnemy {
public:
    // "cookwalk1.png" in the role batch (z 9), in objects and collisions.
    explicit eCook(GameScene* scene);
    const char* kind() const override { return "eCook"; }

    // Falls by fallspeed; lands on floor under its edges or on a box or plate
    // under its middle third.
    void Drop() override;
    void collisioncheck(Origin* other) override;
};
