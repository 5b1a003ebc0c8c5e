// eBranch (RoleType 25): a leafy branch hanging into the level from above,
// leaves in the colours of its world. In the first world only the lower half
// of the picture shows (the upper half would hide the ceiling tiles there);
// its width and height stay those of the whole picture. Scenery only: in no
// list.
#pragma once

#include "engine/assets/tmx.h"
#include "game/actors/origin.h"

class eBranch : public Origin {
public:
    // "branch<world index + 1>.png" in the role batch (z 21).
    explicit eBranch(GameScene* scene);
    const char* kind() const override { return "eBranch"; }
};

// The map flag "flip" mirrors the branch.
void readBranchProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
