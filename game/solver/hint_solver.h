// The hint's solver: the level solver run from the running level's state,
// its first tap given as the hint's answer (game/overlays/hint_search.h).
// Runs in the hint's sealed copy of the process.
#pragma once

#include "game/overlays/hint_search.h"

// Searches the running level for a win within the budget (the first win
// found, not the shortest) and gives its first tap of the player's own
// choosing, with the frames to let pass before it; no tap when the win
// needs none of his.
HintAnswer solveForHint(double budgetSeconds);

// Makes solveForHint the hint's solver (setDefaultHintSolver). The hosts
// call it once, with the level screen.
void installHintSolver();
