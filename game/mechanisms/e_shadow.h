// eShadow (RoleType 26): a patch of deep shadow on the floor. While the hero
// overlaps it the guards cannot see him (his collision reaction clears
// `detectable`; walking on restores it once he is out). It has no behaviour
// of its own besides its looping shimmer, and takes part in overlap tests
// only; the ruin tool ends that by setting `dead`, the picture stays.
#pragma once

#include "game/actors/origin.h"

class eShadow : public Origin {
public:
    // "unmatchedeffect0.png" running "unmatchedeffect" for ever, on the level
    // layer (z 19), in collisions only.
    explicit eShadow(GameScene* scene);
    const char* kind() const override { return "eShadow"; }
};
