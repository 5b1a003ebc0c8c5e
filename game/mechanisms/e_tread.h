// The pressure plates (eTread and its kinds eOneTread, eTwoTread,
// eThreeTread; RoleType 32, 33, 34). A plate rests on the ground; enough
// weight standing on it in one frame presses it, and a pressed plate sinks
// one pixel a frame into the floor. Sunk, it is gone and opens the first gate
// of its family whose "gateorder" equals its "treadorder" (openGateOf).
// `weight` is the capacity left within the current frame; every presser
// takes its own weight off it.
//
//   one-step    capacity 10, the hero alone presses it; pressed, it goes on
//               sinking even when he walks off.
//   two-step    capacity 20, three-step 50: the hero and cooks press, and at
//               least one presser of the frame must be qualified (a hero
//               steering a cook, or a dizzy presser). One such frame starts
//               the sinking, which then goes on by itself.
// A falling wood box sets `sinking` on any plate. Plates fire no trigger.
// Main thread only; made by the level loader.
#pragma once

#include <cstdint>

#include "engine/assets/tmx.h"
#include "game/actors/origin.h"

class eTread : public Origin {
public:
    // The picture `early` up to level 15 and `later` after, in the scene
    // layer at `z`; in objects and collisions.
    eTread(GameScene* scene, int kind, const char* early, const char* later, int capacity, int gateKind, int z);
    const char* kind() const override { return "eTread"; }
    void visitState(engine::StateArchive& a) override;

    // ---- fields, in declaration order ------------------------------------
    uint8_t pressed = 0;  // enough weight stood on it this frame (one-step: stays set)
    uint8_t sinking = 0;  // sinking has begun and goes on by itself
    int qualified = 0;    // two/three-step: a qualifying presser this frame
    int treadorder = -1;  // map "treadorder": which gate of its family it opens
    float holddelay = 0;  // seconds of pressure before sinking starts
    float holdtime = 0;   // seconds of pressure so far

    int capacity() const { return capacity_; }

protected:
    // The two- and three-step plates' reactions and frame.
    void pressByQualified(Origin* other);
    int qualifiedLogic(float dt);
    // One pixel into the floor; once its top is in the floor it is gone and
    // opens its gate (true).
    bool sinkStep();
    // Falls onto the ground below; `setVy` also keeps vy (one-step plates).
    void settle(bool setVy);

private:
    int capacity_;
    int gatekind_;
};

class eOneTread : public eTread {
public:
    explicit eOneTread(GameScene* scene) : eTread(scene, kOneTread, "onetread.png", "onetread_2.png", 10, kOneGate, 17) {}
    const char* kind() const override { return "eOneTread"; }
    // Only the hero, about level with it, presses it.
    void collisioncheck(Origin* other) override;
    int logic(float dt) override;
};

class eTwoTread : public eTread {
public:
    explicit eTwoTread(GameScene* scene) : eTread(scene, kTwoTread, "twotread.png", "twotread_2.png", 20, kTwoGate, 9) {}
    const char* kind() const override { return "eTwoTread"; }
    void collisioncheck(Origin* other) override { pressByQualified(other); }
    int logic(float dt) override { return qualifiedLogic(dt); }
};

class eThreeTread : public eTread {
public:
    explicit eThreeTread(GameScene* scene) : eTread(scene, kThreeTread, "threetread.png", "threetread_2.png", 50, kThreeGate, 9) {}
    const char* kind() const override { return "eThreeTread"; }
    void collisioncheck(Origin* other) override { pressByQualified(other); }
    int logic(float dt) override { return qualifiedLogic(dt); }
};

// Map reader: "treadorder".
void readTreadProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
