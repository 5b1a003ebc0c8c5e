/*
 * A pick-up that also teaches its own use. A touch may show a picture tip, and the end of the
 * flight adds the book and may start a tutorial; both depend on the current level and on flags
 * that let each happen once.
 */
#include "game/mechanisms/e_spell_book.h"

#include "engine/core/state_archive.h"
#include "engine/services/settings.h"
#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/game_tip.h"
#include "game/level/tool_table.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"

namespace {
constexpr int kControlTip = 5;
}

eSpellBook::eSpellBook(GameScene* owner) : eTool(owner) {
    setUpItem(kSpellBookItem, "spellbook.png");
    addGlow("fireworks1.png", "fireworks", true, 11);
}

void eSpellBook::collisioncheck(Origin* other) {
    if (!other || other->type != kHero || !controltip || sGlobal::bTip[kControlTip] || sGlobal::level != 2) return;
    // Recorded before it is shown: the flag set here makes the test above turn away the touches of
    // the following frames.
    recordTip(kControlTip, "controltip");
    if (scene) GameTip::ShowTip(scene, 10);
}

void eSpellBook::actionOver(engine::Node*, int) {
    dead = 1;
    // Added unselected; only startTutorial below selects the book.
    ToolNode* entry = addToStrip(kToolSpellBook, true, false);
    if (sGlobal::level == 2 && !sGlobal::isFoceLeavl4) {
        // The memory flag stops a second start in this run, and the setting stores the same fact.
        sGlobal::isFoceLeavl4 = true;
        engine::settings().setBool(settingkeys::kIsFoceLeavl4, true);
        startTutorial(entry);
    }
    if (sGlobal::level == 5 && !sGlobal::isTipSpellBook) {
        sGlobal::isTipSpellBook = true;
        engine::settings().setBool(settingkeys::kIsSpellBook, true);
        startTutorial(entry);
    }
}

// The book is selected and step 9 points at the strip; the stored row of
// "controltip" is written (the picture tip's memory flag stays).
void eSpellBook::startTutorial(ToolNode* entry) {
    if (scene) scene->selectedtool = entry;
    // Cleared so that collisioncheck can no longer show the picture tip for this book.
    controltip = 0;
    storeTipRow("controltip");
    showStripStep(9);
}

void readSpellBookProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    // An entity of another type is ignored, and without the map flag the field keeps its 0.
    if (auto* book = dynamic_cast<eSpellBook*>(entity); book && mapFlag(object, "controltip")) book->controltip = 1;
}

void eSpellBook::visitState(engine::StateArchive& a) {
    eTool::visitState(a);
    a.field("controltip", controltip);
}
