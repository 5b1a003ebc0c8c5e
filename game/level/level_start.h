// Starting a level: the hook through which the shell (bootLevel, the level
// grid) switches to a new level scene. Hosts call registerLevelRuntime()
// once at start.
#pragma once

// Builds the level scene of sGlobal::level and shows it: at once when no
// scene runs, else with the 0.7 s fade. False (and the running scene stays)
// when the level cannot be built.
bool startLevelScene();

// Registers startLevelScene as the shell's level start hook.
void registerLevelRuntime();
