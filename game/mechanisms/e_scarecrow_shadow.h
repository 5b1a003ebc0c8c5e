// eScarecrowShadow (RoleType 35): the place the scarecrow carries the hero
// to. A faint marker with no behaviour of its own; the scarecrow looks for
// the first one in `objects`. Made by the level loader ("scarecrowshadow").
#pragma once

#include "game/actors/origin.h"

class eScarecrowShadow : public Origin {
public:
    // "scarecrowtransmit6.png" at opacity 50 in the role batch (z 4), in
    // objects only.
    explicit eScarecrowShadow(GameScene* scene);
    const char* kind() const override { return "eScarecrowShadow"; }
};
