/*
 * Leaves the set-up to eTool and handles only the end of the flight.
 */
#include "game/mechanisms/e_eye.h"

#include "game/level/tool_table.h"

eEye::eEye(GameScene* owner) : eTool(owner) {
    setUpItem(kEyeItem, "tooleye.png");
}

void eEye::actionOver(engine::Node*, int) {
    dead = 1;
    addToStrip(kToolEye, false, false);
}
