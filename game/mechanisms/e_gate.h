// The gates (eGate and its kinds eOneGate, eTwoGate, eThreeGate, eWallGate;
// RoleType 2, 4, 5, 6). A gate is a barrier: the path finder refuses steps
// into it and guards turn at it. A plate of its family opens it by setting
// `dead` = 1 (openGateOf): it then shrinks by 3 pixels a frame and, once
// gone, fires its trigger and is removed. One/two/three-step gates open by
// "gateorder", the wall gate by "wallorder" (pressed by a running butcher).
// Main thread only; made by the level loader.
#pragma once

#include "engine/assets/tmx.h"
#include "engine/core/geometry.h"
#include "game/actors/origin.h"

class eGate : public Origin {
public:
    // The picture `early` up to level 15 and `later` after, in the scene
    // layer (z 9); in objects and collisions.
    eGate(GameScene* scene, int kind, const char* early, const char* later);
    // The frame of the role sheet, in the role batch (z 7).
    eGate(GameScene* scene, int kind, const char* frame);
    const char* kind() const override { return "eGate"; }
    void visitState(engine::StateArchive& a) override;

    // The middle third of its height.
    engine::Rect GetBound() override;
    // Closed (dead != 1): nothing. Opening: 3 pixels shorter a frame; once
    // gone, fires its trigger and returns 0.
    int logic(float dt) override;

    int opened = 0; // pixels shrunk so far

private:
    void finish(bool inBatch);

    engine::Rect fullrect_; // the texture rectangle at creation
};

class eOneGate : public eGate {
public:
    explicit eOneGate(GameScene* scene) : eGate(scene, kOneGate, "onegate.png", "onegate_2.png") {}
    const char* kind() const override { return "eOneGate"; }
    void visitState(engine::StateArchive& a) override;
    int gateorder = -1;
};

class eTwoGate : public eGate {
public:
    explicit eTwoGate(GameScene* scene) : eGate(scene, kTwoGate, "twogate.png", "twogate_2.png") {}
    const char* kind() const override { return "eTwoGate"; }
    void visitState(engine::StateArchive& a) override;
    int gateorder = -1;
};

class eThreeGate : public eGate {
public:
    explicit eThreeGate(GameScene* scene) : eGate(scene, kThreeGate, "threegate.png", "threegate_2.png") {}
    const char* kind() const override { return "eThreeGate"; }
    void visitState(engine::StateArchive& a) override;
    int gateorder = -1;
};

class eWallGate : public eGate {
public:
    explicit eWallGate(GameScene* scene) : eGate(scene, kWallGate, "wallgate.png") {}
    const char* kind() const override { return "eWallGate"; }
    void visitState(engine::StateArchive& a) override;
    int wallorder = -1;
};

// The order a gate opens by: its "gateorder", or "wallorder" for a wall
// gate; -1 for anything else.
int gateOrder(const Origin* gate);

// Opens the first gate of that kind in the scene's barrier list whose order
// equals `order` (dead = 1) and returns it; null when none matches.
eGate* openGateOf(GameScene* scene, int gateKind, int order);

// Map readers: "gateorder" for the one/two/three-step gates, "wallorder"
// for the wall gate.
void readGateProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
