// Starting a level: the hook through which the shell (bootLevel, the level
// grid) switches to a new level scene. Hosts call registerLevelRuntime()
// once at start.
#pragma once

// Builds the level scene of sGlobal::level and shows it: at once when no
// scene runs, else with the 0.7 s fade. False (and the running scene stays)
// when the level cannot be built.
bool startLevelScene();

// Whether level n's map is in the asset pack (a level that cannot be
// started is not paid for).
bool canStartLevel(int level);

// Registers startLevelScene as the shell's level start hook.
void registerLevelRuntime();
