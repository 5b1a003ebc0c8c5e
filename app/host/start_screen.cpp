// The start screen is not built yet: when it is, this body registers it with
// setStartSceneHook(...) and returns true.
#include "app/host/game_screens.h"

namespace host {

bool installStartScreen() {
    return false;
}

} // namespace host
