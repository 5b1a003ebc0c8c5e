// Levels: the level scene behind the shell's level start hook.
#include "app/host/game_screens.h"
#include "game/level/level_start.h"

namespace host {

bool installLevelScreen() {
    registerLevelRuntime();
    return true;
}

} // namespace host
