// ProcessWorld: the solver's world on copies of this process. The process
// that makes it keeps the level at its start and never runs a frame; a state
// is the list of moves that reach it from there. To play moves from a state,
// a holder process is forked from the start and replays that state's moves
// (the game is deterministic, so it reaches the same state), then forks once
// per move: that copy plays the move, writes the outcome into a pipe and
// ends. The search plays every move of a state one after the other, so one
// holder serves them all.
#pragma once

#include <sys/types.h>

#include <map>
#include <vector>

#include "game/solver/solver_world.h"
#include "game/solver/tap_driver.h"

namespace headless {

class ProcessWorld : public SolverWorld {
public:
    ProcessWorld() = default;
    ~ProcessWorld() override;
    ProcessWorld(const ProcessWorld&) = delete;
    ProcessWorld& operator=(const ProcessWorld&) = delete;

    SolverOutcome begin() override;
    SolverOutcome play(int from, const SolverMove& move, int to) override;
    void forget(int id) override;

private:
    bool startHolder(int state);
    void stopHolder();

    TapDriver driver_; // made at the start: the watch's progress counts from there
    std::map<int, std::vector<SolverMove>> paths_;
    pid_t holder_ = -1;
    int held_ = -1;
    int toHolder_ = -1, fromHolder_ = -1;
};

} // namespace headless
