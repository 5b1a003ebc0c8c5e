// The start scene is not in this build yet: its owner replaces this body with
// setStartSceneHook(...) and returns true.
#include "app/host/game_parts.h"

namespace host {

bool installStartScene() {
    return false;
}

} // namespace host
