// eFrozen: the frost (RoleType 18): one frost tool for this level. It flies to its cell when the hero touches it.
#pragma once

#include "game/mechanisms/e_tool.h"

class eFrozen : public eTool {
public:
    explicit eFrozen(GameScene* scene);
    const char* kind() const override { return "eFrozen"; }

    // End of the flight: gone next frame, the tool added to the strip.
    void actionOver(engine::Node* node, int data) override;
};
