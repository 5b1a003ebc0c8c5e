// Levels: the level scene behind the shell's level start hook, and the
// solver behind its hint.
#include "app/host/game_screens.h"
#include "game/level/level_start.h"
#include "game/solver/hint_solver.h"

namespace host {

bool installLevelScreen() {
    registerLevelRuntime();
    installHintSolver();
    return true;
}

} // namespace host
