// eGrass (RoleType 37): a strip of grass on a floor edge, drawn in the
// colours of its world. Scenery only: in no list, never updated.
#pragma once

#include "game/actors/origin.h"

class eGrass : public Origin {
public:
    // "cirrus<world index + 1>.png" in the role batch (z 20).
    explicit eGrass(GameScene* scene);
    const char* kind() const override { return "eGrass"; }
};
