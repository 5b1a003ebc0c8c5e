// eHideBody: the invisibility cloak (RoleType 22): one cloak for this level,
// selected in the strip; the first one ever also points the player at the
// strip.
#pragma once

#include "game/mechanisms/e_tool.h"

class eHideBody : public eTool {
public:
    explicit eHideBody(GameScene* scene);
    const char* kind() const override { return "eHideBody"; }

    // End of the flight: hidden, gone next frame, the cloak added and
    // selected; the first time ever ("isTipHidy" unset) tutorial step 6.
    void actionOver(engine::Node* node, int data) override;
};
