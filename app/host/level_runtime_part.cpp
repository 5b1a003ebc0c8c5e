// The level runtime plugs into the shell's level start hook.
#include "app/host/game_parts.h"
#include "game/level/level_start.h"

namespace host {

bool installLevelRuntime() {
    registerLevelRuntime();
    return true;
}

} // namespace host
