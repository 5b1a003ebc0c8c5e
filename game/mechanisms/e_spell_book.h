// eSpellBook: the spell book (RoleType 17): one book for this level. On
// level 2 a book with "controltip" shows the spell-book picture tip at the
// hero's touch, and the first book ever picked up on level 2 (and on level
// 5) is selected and teaches taking over a cook.
#pragma once

#include <cstdint>

#include "game/mechanisms/e_tool.h"

namespace engine {
struct TMXObject;
}

class eSpellBook : public eTool {
public:
    explicit eSpellBook(GameScene* scene);
    const char* kind() const override { return "eSpellBook"; }
    void visitState(engine::StateArchive& a) override;

    // The hero touching it on level 2 with "controltip" while that tip was
    // never shown: the tip is recorded and picture tip 10 shown.
    void collisioncheck(Origin* other) override;
    // End of the flight: hidden, gone next frame, the book added; the
    // tutorial of level 2 ("isFoceLeavl4") and of level 5 ("isSpellBook").
    void actionOver(engine::Node* node, int data) override;

    uint8_t controltip = 0; // map flag "controltip"

private:
    void startTutorial(ToolNode* entry);
};

// The loader's reader of "controltip".
void readSpellBookProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
