// eTool: the base of the pick-up items (keys and tool items). An item bobs
// in its place with its glow (`effect`); the hero's touch sends it flying
// (state 1) and the end of the flight is the item's own actionOver. Keys are
// also drawn to the hero while he carries the magnet.
#pragma once

#include "game/actors/origin.h"

class eTool : public Origin {
public:
    // The bobbing step 0.08, no glow yet.
    explicit eTool(GameScene* scene);
    const char* kind() const override { return "eTool"; }

    // dead: glow removed, trigger fired, removed. Else bobbing (state 0),
    // the magnet's pull (keys), the glow following.
    int logic(float dt) override;
};
