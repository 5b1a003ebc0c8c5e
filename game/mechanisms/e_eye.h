// eEye: the eye (RoleType 20): one eye for this level. It flies to its cell when the hero touches it.
#pragma once

#include "game/mechanisms/e_tool.h"

class eEye : public eTool {
public:
    explicit eEye(GameScene* scene);
    const char* kind() const override { return "eEye"; }

    // End of the flight: gone next frame, the tool added to the strip.
    void actionOver(engine::Node* node, int data) override;
};
