/*
 * Leaves item, glow and strip entry to eTool and handles only the end of the flight.
 */
#include "game/mechanisms/e_frozen.h"

#include "game/level/tool_table.h"

eFrozen::eFrozen(GameScene* owner) : eTool(owner) {
    setUpItem(kFrozenItem, "toolfrozen.png");
    addGlow("ice1.png", "ice", false, 13);
}

void eFrozen::actionOver(engine::Node*, int) {
    dead = 1;
    addToStrip(kToolFrozen, false, false);
}
