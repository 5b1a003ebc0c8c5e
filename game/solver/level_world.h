// LevelWorld: the solver's world on the running level itself. A state is a
// snapshot of the level (game/level/level_snapshot.h); playing a move from a
// state restores its snapshot (unless the level is in that state already)
// and plays the move with the tap driver. The state a move reaches is only
// copied when the search keeps it and the level is about to leave it, so
// the many states the search drops cost no copy. The destructor puts the
// level back into the state it was in when the world was made.
// Main thread only.
#pragma once

#include <unordered_map>

#include "game/level/level_snapshot.h"
#include "game/solver/solver_world.h"
#include "game/solver/tap_driver.h"

class LevelWorld : public SolverWorld {
public:
    LevelWorld();
    ~LevelWorld() override;
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    SolverOutcome begin() override;
    SolverOutcome play(int from, const SolverMove& move, int to) override;
    void forget(int id) override;

    size_t snapshotsTaken() const { return taken_; }
    size_t probes() const { return driver_.probes(); }

private:
    // Takes the snapshot of the state the level is in, if it is kept and has none.
    void keepCurrent();
    bool moveTo(int state);

    LevelSnapshot start_;
    TapDriver driver_;
    std::unordered_map<int, LevelSnapshot> states_;
    int current_ = -1;     // the state the level is in, -1 when none the search keeps
    bool currentSaved_ = false;
    size_t taken_ = 0;
};
