// The game's two ways in, plugged into the shell's hooks (game/shell/hooks.h):
// the level screen and the start screen. The hosts call these once, before
// the application launches, so that neither depends on a static initialiser
// surviving the linker.
//
//   level_screen.cpp   installLevelScreen   (levels: the level scene)
//   start_screen.cpp   installStartScreen   (the start screen)
// A screen this build does not have yet answers false, and the hosts say so.
#pragma once

namespace host {

// Registers the level start hook (setLevelStartHook) and the hint's solver
// (installHintSolver); true when this build can load and play levels.
bool installLevelScreen();

// Registers the start scene hook (setStartSceneHook); true when this build
// has a start screen.
bool installStartScreen();

} // namespace host
