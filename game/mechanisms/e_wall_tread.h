// eWallTread (RoleType 36): a plate on a wall that only a running butcher
// presses, by running into it; pressed, it is gone and opens the first wall
// gate whose "wallorder" equals its own. The loader mirrors the plates on the
// left half of the map (x below 480) so that they face the room.
// Main thread only; made by the level loader.
#pragma once

#include "engine/assets/tmx.h"
#include "game/actors/origin.h"

class eWallTread : public Origin {
public:
    // The frame "walltread.png" in the role batch (z 7); in objects and
    // collisions.
    explicit eWallTread(GameScene* scene);
    const char* kind() const override { return "eWallTread"; }
    void visitState(engine::StateArchive& a) override;

    // Pressed: gone at its next frame (dead 1) and its wall gate opens.
    void press();

    int wallorder = -1; // map "wallorder"
};

// Map reader: "wallorder".
void readWallTreadProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
