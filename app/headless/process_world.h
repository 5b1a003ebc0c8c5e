// ProcessWorld: the solver's world on copies of this process. The process
// that makes it keeps the level at its start and never runs a frame; a state
// is the list of moves that reach it from there. To play moves from a state,
// a holder process is forked from the start and replays that state's moves
// (the game is deterministic, so it reaches the same state), then forks once
// per move: that copy plays the move, writes the outcome into a pipe and
// ends. A few holders stay alive, for the states played from most lately.
#pragma once

#include <sys/types.h>

#include <cstdint>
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
    struct Holder {
        pid_t pid = -1;
        int state = -1;
        int toHolder = -1, fromHolder = -1;
        uint64_t used = 0;
    };
    // The holder of `state`, started when there is none (the one used
    // longest ago makes room).
    Holder* holderOf(int state);
    static void stop(Holder& h);

    TapDriver driver_; // made at the start: the watch's progress counts from there
    std::map<int, std::vector<SolverMove>> paths_;
    std::vector<Holder> holders_;
    uint64_t uses_ = 0;
    static constexpr size_t kHolders = 8;
};

} // namespace headless
