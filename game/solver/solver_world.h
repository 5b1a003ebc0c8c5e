// What the solver's search sees of a game: a move (a tap, a strip cell, an
// overlay button, or no tap at all), what playing it from a state came to,
// and the world that plays moves from the states it has seen. The search
// (solver_search.h) knows nothing else of the game, so it can run on a toy
// world in tests; LevelWorld (level_world.h) is the running level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SolverMove {
    enum class Kind {
        Wait, // no tap: the level runs on until something happens
        Tap,  // a tap at window point (x, y)
        Cell, // a tap on the strip cell of tool `name`
        Tip,  // a tap on the button `name` of the tip, step or gift showing
    };
    Kind kind = Kind::Wait;
    float x = 0, y = 0;
    std::string name;
    // The overlay this tap closes or follows ("stamina", "tip", "step",
    // "gift", ...), the only move while it shows; empty for a tap of the
    // player's own choosing.
    std::string answers;

    static SolverMove wait() { return {}; }
    static SolverMove tap(float x, float y) { return {Kind::Tap, x, y, {}, {}}; }
    static SolverMove cell(std::string tool) { return {Kind::Cell, 0, 0, std::move(tool), {}}; }
    static SolverMove tip(std::string button) { return {Kind::Tip, 0, 0, std::move(button), {}}; }

    bool isTap() const { return kind != Kind::Wait; }
    // As a tap script writes it after the frame: "480 320", "cell hammer",
    // "tip close"; empty for a wait.
    std::string action() const;
};

// What a move came to.
struct SolverOutcome {
    enum class End { Going, Won, Lost };
    End end = End::Going;
    uint64_t frames = 0;  // frames the move ran (its tap goes down in the first)
    std::string key;      // the state reached; states of one key count as one
    int progress = 0;     // how far the state is toward a win (higher is further)
    // Frames the world guesses the next step toward a win takes; negative
    // when it cannot tell (the state before it is as far).
    double toGo = 0;
    std::vector<SolverMove> moves; // what may be played from it (Going only)
};

class SolverWorld {
public:
    virtual ~SolverWorld() = default;
    // The state the search starts from; it becomes state 0.
    virtual SolverOutcome begin() = 0;
    // Plays `move` from state `from` (0 or an earlier `to`); what it leads to
    // becomes state `to`.
    virtual SolverOutcome play(int from, const SolverMove& move, int to) = 0;
    // State `id` will not be played from again.
    virtual void forget(int id) { (void)id; }
};
