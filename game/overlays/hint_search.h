// The hint's search: where to tap next, found without touching the running
// level.
//
// The game's state is process-wide (sGlobal, the entity lists, the
// director's tree, actions and timers), so no second level can run beside
// the real one. The search therefore runs in a copy of the process:
// fork() on the main thread, at a frame boundary, gives the child a
// copy-on-write image of the whole game. The child seals every way out
// (engine/core/process_seal.h: no database, settings file, sound, HTTP,
// notification, Java call or log line), draws nothing, searches its copy of
// the level for a win within kHintBudgetSeconds, writes one line to a pipe
// and leaves with _exit (no destructors, nothing flushed). A worker thread
// of the parent waits for that line until kHintDeadlineMs after the copy
// was made, kills and reaps the child when it is late or done, and posts
// the answer to the main-thread queue. One search at a time.
//
// The line: "win DELAY ACTION" (the first tap of the win found: wait DELAY
// frames from the state asked about, then do ACTION, as a tap script writes
// it after its frame: "X Y", "cell NAME", "tip NAME", "press NAME"), "win"
// (the level is won without a tap of the player's: he only has to wait), or
// "none".
//
// The worker counts as background work of the main-thread queue, so the
// headless host (which waits for background work before each frame) gets
// the answer in the frame after the search began, however busy the machine.
// Main thread only, but for the solver, which runs in the child.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct HintAnswer {
    bool found = false; // a win was found
    uint64_t delay = 0; // frames to let pass before the tap
    std::string action; // "X Y", "cell NAME", "tip NAME" or "press NAME"; empty: no tap needed
};

// Searches the running level (in the sealed child) for a win within the
// budget, from its state at the moment the copy was made.
using HintSolver = std::function<HintAnswer(double budgetSeconds)>;

inline constexpr double kHintBudgetSeconds = 1.5;
inline constexpr int kHintDeadlineMs = 2000;

// Starts a search. At the start of the next frame the process is copied;
// in the copy `prepare` runs first (it undoes what the caller changed for
// the wait, such as a waiting sign that takes every touch), then the
// solver. `done` runs later on the main thread with the answer ("none" when
// the child was late, died or said something unreadable). False, and
// nothing happens, while another search runs or in a sealed copy.
bool startHintSearch(std::function<void()> prepare, std::function<void(const HintAnswer&)> done);
bool isHintSearching();

// The solver the child runs. The hosts install the level solver once, at
// launch (installHintSolver, game/solver/hint_solver.h); without one every
// hint finds no win.
void setDefaultHintSolver(HintSolver solver);
// Replaces the default for the searches that start afterwards; empty goes
// back to it. For tests.
void setHintSolver(HintSolver solver);
// The budget and deadline of the searches that start afterwards; 0 restores
// kHintBudgetSeconds / kHintDeadlineMs. For tests on slow builds
// (sanitizers), whose verdict must not hang on the machine's speed.
void setHintLimits(double budgetSeconds, int deadlineMs);

// The answer line and its reading (the pipe's format above).
std::string formatHintAnswer(const HintAnswer& answer);
// False (and one log line) for a line that is neither form.
bool parseHintAnswer(const std::string& line, HintAnswer& answer);
