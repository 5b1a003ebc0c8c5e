// eShoe: the swift shoes (RoleType 21): one pair for this level, selected in the strip. It flies to its cell when the hero touches it.
#pragma once

#include "game/mechanisms/e_tool.h"

class eShoe : public eTool {
public:
    explicit eShoe(GameScene* scene);
    const char* kind() const override { return "eShoe"; }

    // End of the flight: gone next frame, the tool added to the strip.
    void actionOver(engine::Node* node, int data) override;
};
