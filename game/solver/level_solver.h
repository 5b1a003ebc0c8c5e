// The level solver: a search for a win over tap sequences played on the
// running level's deterministic simulation. Main thread only.
//
// Where things live:
//   level_solver.h      this API (tovel-headless solve, verify-levels, the hint)
//   solver_world.h      a move, what it came to, the world the search plays on
//   solver_search.h     the best-first search, its scoring and deduplication
//   level_world.h       the world on the running level: states are level snapshots
//   tap_driver.h        plays one move: a tap as a tap script plays it, then
//                       frames until the hero stops or something happens
//   candidate_taps.h    the moves tried from a state, forced ones under overlays
//   level_watch.h       what is read of the level: events, state key, progress
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SolverWorld;

// One tap of a solution. `frame` counts from the level's start (the frame
// the finger goes down in); `action` is what a tap script writes after the
// frame: "X Y", "cell NAME", "tip NAME" or "press NAME".
struct SolverTap {
    uint64_t frame = 0;
    std::string action;
    // The overlay the tap closes or follows ("stamina", "tip", "step",
    // "gift"), the only tap while it shows; empty for the player's own.
    std::string answers;
};

struct SolveOptions {
    // Seconds of search at most; checked before every move played.
    double budgetSeconds = 60;
    // Frames the level has run before the search starts (0 at its start):
    // the solution's tap frames count on from there.
    uint64_t startFrame = 0;
    // After the first win, look on for one with fewer taps (or as many taps
    // and fewer frames), four times as long as the first took, at least 2 s
    // (within the budget). A caller that wants the first win at once (a
    // hint) turns it off.
    bool improve = true;
};

struct SolveResult {
    bool won = false;
    std::vector<SolverTap> taps; // taps that win, in order (empty when not won)
    size_t ownTaps = 0;          // taps of the player's own choosing among them
    uint64_t frames = 0;         // frames from the search's start to the win
    // What the search did.
    size_t plays = 0;      // moves played
    size_t states = 0;     // distinct states kept
    size_t duplicates = 0; // states dropped as seen before with a run as short
    double seconds = 0;
    double firstWinSeconds = -1; // -1: no win found
    bool exhausted = false;      // every state reachable within the limits was tried
};

// Searches from the running level's current state (GameScene::pGame, at a
// frame boundary, with the game's services set for headless frames) for a
// win, and puts the level back as it was before returning.
SolveResult solveRunningLevel(const SolveOptions& options);

// The same search over any world (its state 0 is where it starts).
SolveResult solveWorld(SolverWorld& world, const SolveOptions& options);
