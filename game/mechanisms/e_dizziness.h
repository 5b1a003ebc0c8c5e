// eDizziness: the dizziness charm (RoleType 15): one charm for this level,
// selected in the strip. On level 9 a charm with "dizzinesstip" teaches
// dropping it, once ever.
#pragma once

#include <cstdint>

#include "game/mechanisms/e_tool.h"

namespace engine {
struct TMXObject;
}

class eDizziness : public eTool {
public:
    explicit eDizziness(GameScene* scene);
    const char* kind() const override { return "eDizziness"; }
    void visitState(engine::StateArchive& a) override;

    // Touching it does nothing of its own.
    void collisioncheck(Origin* other) override;
    // End of the flight: hidden, gone next frame, the charm added and
    // selected; level 9's tutorial step 10 while "puttooltip" was never shown.
    void actionOver(engine::Node* node, int data) override;

    uint8_t dizzinesstip = 0; // map flag "dizzinesstip"
};

// The loader's reader of "dizzinesstip".
void readDizzinessProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
