// The tool ids of the tool strip (1..11) and what belongs to each: the
// picture of its cell and the map item that gives it.
#pragma once

enum ToolId {
    kToolHammer = 1,
    kToolSpellBook = 2,
    kToolDizziness = 3,
    kToolFrozen = 4,
    kToolRuin = 5,
    kToolEye = 6,
    kToolRemoveMagic = 7,
    kToolShoe = 8,
    kToolHideBody = 9,
    kToolAdsorb = 10,
    kToolRevive = 11,
};

inline bool isToolId(int id) {
    return id >= kToolHammer && id <= kToolRevive;
}

// The cell picture of a tool (a sprite frame); "toolbk.png" for no tool.
const char* toolPicture(int id);

// The tool's name in snake_case ("hammer", "spell_book", ...), null for a
// number that is no tool.
const char* toolName(int id);

// The tool a pick-up item of that RoleType adds, 0 for any other kind.
int toolForItem(int roleType);
