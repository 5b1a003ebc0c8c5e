// eKey: a key on the map (RoleType 8). The hero collects it: it flies to the
// key row at the top and leaves a key icon there (code = keys of this play).
#pragma once

#include "game/mechanisms/e_tool.h"

class eKey : public eTool {
public:
    explicit eKey(GameScene* scene);
    const char* kind() const override { return "eKey"; }

    // End of the flight, code n (1..3): gone next frame, icon n in the row.
    void actionOver(engine::Node* node, int data) override;
};
