// The start screen behind the shell's start scene hook.
#include "app/host/game_screens.h"
#include "game/frontend/start_scene.h"

namespace host {

bool installStartScreen() {
    registerStartScene();
    return true;
}

} // namespace host
