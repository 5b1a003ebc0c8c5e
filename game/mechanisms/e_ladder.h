// eLadder (RoleType 44): the ladder that trigger 12312 grows into the map.
// Its x, y are tile coordinates (column, row from the top) of its foot. In
// six consecutive frames it sets the ladder-layer cells of rows y, y - 1,
// ..., y - 5 of column x, which the probes then report as ladder and the
// path finder climbs; in the seventh frame it goes. Main thread only.
#pragma once

#include "game/actors/origin.h"

class eLadder : public Origin {
public:
    // The picture "ladder.png" on the level layer (z 1), in objects only.
    explicit eLadder(GameScene* scene);
    const char* kind() const override { return "eLadder"; }
    void visitState(engine::StateArchive& a) override;

    // One cell per frame; 0 once six are set.
    int logic(float dt) override;

    // ---- fields, in declaration order ------------------------------------
    int step = 1; // number of the next cell to set
};
