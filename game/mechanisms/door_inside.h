// DoorInside: the level's inner door (RoleType 38), the goal of a level. It
// opens when the three triangle pieces have reached it (Triangle), or at
// once by the ruin tool, and then sparkles for good. The hero wins when his
// path ends while he overlaps the open door. Centre-anchored: x, y is its
// centre. The loader places it and makes it the scene's `innerdoor`.
#pragma once

#include "game/actors/origin.h"

class DoorInside : public Origin {
public:
    explicit DoorInside(GameScene* scene);
    const char* kind() const override { return "DoorInside"; }
    void visitState(engine::StateArchive& a) override;

    // The picture's rectangle, 40 pixels wider to the right.
    engine::Rect GetBound() override;
    // Any code (the end of the opening effect): "star" for ever.
    void actionOver(engine::Node* node, int data) override;

    // Plays the opening effect once, then sparkles; open from now on.
    void openDoor();

    int open = 0;
};
