// The game parts that plug into the shell's hooks (game/shell/hooks.h). The
// hosts call these once, before the application launches, so that no part
// depends on a static initialiser surviving the linker.
//
// Each part's owner fills its function in its own file here:
//   level_runtime_part.cpp  installLevelRuntime  (the level runtime)
//   start_scene_part.cpp    installStartScene    (the start scene)
// Until then the function returns false and the hosts say the part is missing.
#pragma once

namespace host {

// Registers the level start hook (setLevelStartHook); true when this build
// can load and play levels.
bool installLevelRuntime();

// Registers the start scene hook (setStartSceneHook); true when this build
// has a start scene.
bool installStartScene();

} // namespace host
