#include "game/solver/level_solver.h"

#include "engine/core/log.h"
#include "engine/director/director.h"
#include "game/level/game_scene.h"
#include "game/solver/level_world.h"
#include "game/solver/solver_search.h"

SolveResult solveWorld(SolverWorld& world, const SolveOptions& options) {
    SearchLimits limits;
    limits.budgetSeconds = options.budgetSeconds;
    limits.improve = options.improve;
    SearchResult found = SolverSearch(world, limits).run();
    SolveResult out;
    out.won = found.won;
    out.frames = found.frames;
    for (const SearchTap& t : found.taps) {
        out.taps.push_back({options.startFrame + t.frame, t.move.action(), t.move.answers});
        if (t.move.answers.empty()) ++out.ownTaps;
    }
    out.plays = found.stats.plays;
    out.states = found.stats.states;
    out.duplicates = found.stats.duplicates;
    out.seconds = found.stats.seconds;
    out.firstWinSeconds = found.stats.firstWinSeconds;
    out.exhausted = found.stats.exhausted;
    return out;
}

SolveResult solveRunningLevel(const SolveOptions& options) {
    if (!GameScene::pGame || !GameScene::pGame->map) {
        engine::log::warn("solver: no level is running");
        return {};
    }
    // The search plays its frames unseen: drawing them would change nothing
    // but the picture, and costs about a fifth of the search's time.
    engine::Director& director = engine::director();
    const bool drew = director.drawsFrames();
    director.setDrawsFrames(false);
    SolveResult result;
    {
        LevelWorld world; // puts the level back when it goes
        result = solveWorld(world, options);
    }
    director.setDrawsFrames(drew);
    return result;
}
