// Log-only stand-ins for calls from the level runtime into features that are
// not built yet belong here (see pending_hooks.h): each logs what it skipped,
// does nothing else, and is deleted when its feature lands. Every feature the
// level calls into is built now, so none is left.
#include "game/level/pending_hooks.h"
