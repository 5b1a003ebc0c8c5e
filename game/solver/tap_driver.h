// TapDriver: plays a solver move on the running level, headless, frame by
// frame on the director, and says what it came to.
//
// A tap goes to the director's input queue as a tap script's line goes: the
// finger down before the move's first frame and up before its second, at a
// window point, at a strip cell (toolCellPoint) or at an overlay's button
// (screenButtonPoint). The level then runs until the hero stops or
// something happens (LevelWatch::events changes, an overlay opens, the
// level is won or lost), at most kWalkFrames frames; a wait while the hero
// stands still runs until something happens, at most kWaitFrames. The next
// move's tap comes two frames after this one's at the earliest, so a tap
// script's tip and cell lines (which skip a frame in which a tap comes up)
// replay it the same.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/solver/candidate_taps.h"
#include "game/solver/level_watch.h"
#include "game/solver/solver_world.h"

class TapDriver {
public:
    static constexpr uint64_t kWalkFrames = 1200;
    static constexpr uint64_t kWaitFrames = 90;
    // Frames a win may take to be handled after it is set.
    static constexpr uint64_t kDecideFrames = 30;

    // The level as it is now is the start of the watch's progress.
    TapDriver() = default;

    // The level's state now: its key, progress and the moves from it.
    SolverOutcome observe();
    // Plays `move` from the state now; the outcome of a move not yet over
    // carries the next state's key, progress and moves.
    SolverOutcome play(const SolverMove& move);

    const LevelWatch& watch() const { return watch_; }
    size_t probes() const { return candidates_.probes(); }

private:
    void tick();

    LevelWatch watch_;
    CandidateTaps candidates_;
};
