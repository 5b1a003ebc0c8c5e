// eHammer: the hammer (RoleType 16): one hammer for this level. With
// "istriggermove" the hero's first touch sets the level's guards patrolling.
// On level 3 the first hammer ever is selected and teaches its use.
#pragma once

#include <cstdint>

#include "game/mechanisms/e_tool.h"

namespace engine {
struct TMXObject;
}

class eHammer : public eTool {
public:
    explicit eHammer(GameScene* scene);
    const char* kind() const override { return "eHammer"; }
    void visitState(engine::StateArchive& a) override;

    // The hero touching it with "istriggermove": the guards start patrolling.
    void collisioncheck(Origin* other) override;
    // End of the flight: hidden, gone next frame, the hammer added; on level
    // 3 while "picktip" was never shown, selected and tutorial step 8.
    void actionOver(engine::Node* node, int data) override;

    uint8_t istriggermove = 0; // map flag "istriggermove"
};

// The loader's reader of "istriggermove".
void readHammerProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
