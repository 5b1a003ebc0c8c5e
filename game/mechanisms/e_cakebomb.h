// eCakebomb (RoleType 30): the cake a maidservant throws at the end of her
// alarm. It is made hidden and inactive in her hand; she throws it (callback
// 1 makes it active) and forgets it. A hero walking over it is slowed to
// speed 1 (game/actors/hero_collision.cpp). It lies for `lifetime` ms from
// its creation, 10 s plus 10 ms per position of the level in its world, then
// fades out over 1 s and goes. Main thread only.
#pragma once

#include "game/actors/origin.h"

class eCakebomb : public Origin {
public:
    // "cakebomb3.png" in the role batch (z 21), in preobjects and collisions
    // (it is made during a frame and joins objects at the next one).
    explicit eCakebomb(GameScene* scene);
    const char* kind() const override { return "eCakebomb"; }
    void visitState(engine::StateArchive& a) override;

    // The middle three fifths: (x + width/5, y, 3 width/5, height).
    engine::Rect GetBound() override;
    // Starts fading once its time is up; gone (no trigger) when faded.
    int logic(float dt) override;
    // 1: end of the throw (active). 2: faded (dead 2).
    void actionOver(engine::Node* node, int data) override;

    // ---- fields, in declaration order ------------------------------------
    int created = 0;      // ms (clocktimeGetTime) at creation
    int lifetime = 10000; // ms it lies before it fades
};
