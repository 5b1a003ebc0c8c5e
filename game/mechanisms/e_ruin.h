// eRuin: the ruin (RoleType 19): one ruin tool for this level. It flies to its cell when the hero touches it.
#pragma once

#include "game/mechanisms/e_tool.h"

class eRuin : public eTool {
public:
    explicit eRuin(GameScene* scene);
    const char* kind() const override { return "eRuin"; }

    // End of the flight: gone next frame, the tool added to the strip.
    void actionOver(engine::Node* node, int data) override;
};
