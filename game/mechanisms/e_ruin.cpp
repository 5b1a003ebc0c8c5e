/*
 * A glowing pick-up: the end of its flight marks it dead and adds one ruin tool, leaving the
 * selection alone.
 */
#include "game/mechanisms/e_ruin.h"

#include "game/level/tool_table.h"

eRuin::eRuin(GameScene* owner) : eTool(owner) {
    setUpItem(kRuinItem, "toolruin.png");
    addGlow("killeffect1.png", "killeffect", false, 13);
}

void eRuin::actionOver(engine::Node*, int) {
    dead = 1;
    addToStrip(kToolRuin, false, false);
}
