/*
 * Translates tool ids into cell pictures and names, and the role types of map items into tool ids,
 * with one switch for each and no state. A new tool needs its case in each switch that applies,
 * and the upper end of isToolId must move with the last id.
 */
#include "game/level/tool_table.h"

#include "game/actors/origin.h"

const char* toolPicture(int id) {
    switch (id) {
    case kToolHammer: return "toolhammer.png";
    case kToolSpellBook: return "toolspellbook.png";
    case kToolDizziness: return "tooldizziness.png";
    case kToolFrozen: return "toolfrozen.png";
    case kToolRuin: return "toolruin.png";
    case kToolEye: return "tooleye.png";
    case kToolRemoveMagic: return "toolremovemagic.png";
    case kToolShoe: return "toolshoe.png";
    case kToolHideBody: return "toolhide.png";
    case kToolAdsorb: return "tooladsorb.png";
    case kToolRevive: return "toolrevive.png";
    default: return "toolbk.png";
    }
}

// The null result must be tested before it is used as text, as toolCellPoint does.
const char* toolName(int id) {
    switch (id) {
    case kToolHammer: return "hammer";
    case kToolSpellBook: return "spell_book";
    case kToolDizziness: return "dizziness";
    case kToolFrozen: return "frozen";
    case kToolRuin: return "ruin";
    case kToolEye: return "eye";
    case kToolRemoveMagic: return "remove_magic";
    case kToolShoe: return "shoe";
    case kToolHideBody: return "hide_body";
    case kToolAdsorb: return "adsorb";
    case kToolRevive: return "revive";
    default: return nullptr;
    }
}

// Remove magic, adsorb and revive have no case here, so no item yields them. The 0 for other kinds
// is a number that isToolId refuses.
int toolForItem(int roleType) {
    switch (roleType) {
    case kDizzinessItem: return kToolDizziness;
    case kHammerItem: return kToolHammer;
    case kSpellBookItem: return kToolSpellBook;
    case kFrozenItem: return kToolFrozen;
    case kRuinItem: return kToolRuin;
    case kEyeItem: return kToolEye;
    case kShoeItem: return kToolShoe;
    case kHideBodyItem: return kToolHideBody;
    default: return 0;
    }
}
