// A copy of the running level's whole play-time state: the scene tree with
// its entities, the hero and his path, the running actions and timers, the
// clocks, the random generator, the global counters and the statics of the
// level runtime. Restoring puts every value back into the same objects (no
// object is made anew), so pointers held anywhere stay valid, and the level
// runs on exactly as it did from the moment of the snapshot.
//
// Rules:
//   - Main thread only, between frames, with the main-thread task queue
//     drained (headless runs drain it before each frame): tasks posted by
//     other threads are not part of the state.
//   - The settings' values are part of the state (a level reads some during
//     play: the first pick-up of a tool takes its strip slot from them); a
//     restore puts them back in memory and leaves the file to the next flush.
//   - The database is not: the level reads it at its start and at the win
//     (the first win's bonus), so a restore does not undo what a win wrote.
//   - A snapshot keeps every object it reached alive until it is destroyed,
//     so an entity removed after it can be put back.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/state_record.h"

class LevelSnapshot {
public:
    bool empty() const { return record_.empty(); }
    size_t byteSize() const { return record_.byteSize(); }
    size_t objectCount() const { return record_.objectCount(); }

private:
    friend LevelSnapshot takeLevelSnapshot();
    friend bool restoreLevelSnapshot(const LevelSnapshot& s);
    friend std::string firstDifference(const LevelSnapshot& a, const LevelSnapshot& b);
    engine::StateRecord record_;
};

LevelSnapshot takeLevelSnapshot();
// Puts the level back to the snapshot; the snapshot stays usable. False, with
// a log line, when the objects no longer match it (never for a snapshot of
// this process's running level taken with this build).
bool restoreLevelSnapshot(const LevelSnapshot& s);
// The first field that differs, as "path: a-value != b-value", e.g.
// "objects[12] eCook.x: 120.5 != 121"; "" when the two are equal.
std::string firstDifference(const LevelSnapshot& a, const LevelSnapshot& b);
