// Where the shell hands over to folders built on top of it. The start scene
// and the level runtime register themselves here (at static initialisation
// or from the host) so the shell needs no header of theirs. Main thread only.
#pragma once

#include <functional>

// Runs the start scene. Until one is registered it logs "no start scene
// registered".
void setStartSceneHook(std::function<void()> hook);
void runStartScene();

// Starts level n (1-based) in a new level scene; returns false when it could
// not. Registered by the level runtime.
void setLevelStartHook(std::function<bool(int level)> hook);

// The level boot path (the hosts' --level option): prepares a level the way
// the start screen does before one can be played - the strings file and the
// settings are read, the progress database is loaded to completion
// (creating and seeding it on a fresh data directory) and the sprite sheets
// and animation files are loaded, once while the database stays open - then
// sets the level, world and position in the world and
// starts it through the level hook. False (one log line) without a level
// runtime or for a level outside 1..levelnum.
bool bootLevel(int level);
