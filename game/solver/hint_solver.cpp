#include "game/solver/hint_solver.h"

#include "game/solver/level_solver.h"

HintAnswer solveForHint(double budgetSeconds) {
    SolveOptions options;
    options.budgetSeconds = budgetSeconds;
    options.startFrame = 0; // tap frames count from the state asked about
    options.improve = false;
    SolveResult result = solveRunningLevel(options);
    HintAnswer answer;
    if (!result.won) return answer;
    answer.found = true;
    // Taps that only close a tip or follow a forced step that shows on the
    // way are the player's anyway, whoever points at them: the hint is the
    // first tap of his own choosing.
    for (const SolverTap& tap : result.taps) {
        if (!tap.answers.empty()) continue;
        // Frame n is the n-th frame from here: n - 1 frames pass before it.
        answer.delay = tap.frame > 0 ? tap.frame - 1 : 0;
        answer.action = tap.action;
        break;
    }
    return answer;
}

void installHintSolver() { setDefaultHintSolver(solveForHint); }
