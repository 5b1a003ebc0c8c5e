/*
 * A pick-up without a glow, hidden when its flight ends while its tool becomes the selected one.
 */
#include "game/mechanisms/e_shoe.h"

#include "game/level/tool_table.h"

eShoe::eShoe(GameScene* owner) : eTool(owner) {
    setUpItem(kShoeItem, "toolshoe.png");
}

void eShoe::actionOver(engine::Node*, int) {
    dead = 1;
    addToStrip(kToolShoe, true, true);
}
