/*
 * Moves the one running level between saved states. current_ and currentSaved_ say which state the
 * level is in and whether states_ has its copy, so code that changes the level must update both.
 * begin comes before play, since it stores state 0.
 */
#include "game/solver/level_world.h"

#include "engine/core/log.h"

LevelWorld::LevelWorld() : start_(takeLevelSnapshot()) {}

LevelWorld::~LevelWorld() {
    if (!restoreLevelSnapshot(start_)) engine::log::error("solver: the level could not be put back as it was");
}

SolverOutcome LevelWorld::begin() {
    states_[0] = start_;
    current_ = 0;
    currentSaved_ = true;
    return driver_.observe();
}

void LevelWorld::keepCurrent() {
    if (current_ < 0 || currentSaved_) return;
    states_[current_] = takeLevelSnapshot();
    ++taken_;
    currentSaved_ = true;
}

bool LevelWorld::moveTo(int state) {
    if (state == current_) return true;
    // Restoring overwrites the level, so a kept state without a copy is saved first.
    keepCurrent();
    auto s = states_.find(state);
    if (s == states_.end() || !restoreLevelSnapshot(s->second)) {
        engine::log::warn("solver: state %d cannot be restored", state);
        current_ = -1;
        return false;
    }
    current_ = state;
    currentSaved_ = true;
    return true;
}

SolverOutcome LevelWorld::play(int from, const SolverMove& move, int to) {
    if (!moveTo(from)) {
        SolverOutcome lost;
        lost.end = SolverOutcome::End::Lost;
        return lost;
    }
    // Playing on leaves `from`; it is copied first if it has no copy yet.
    keepCurrent();
    SolverOutcome out = driver_.play(move);
    // After a win or loss no state is current, so the next play has to restore one.
    current_ = out.end == SolverOutcome::End::Going ? to : -1;
    currentSaved_ = false;
    return out;
}

void LevelWorld::forget(int id) {
    states_.erase(id);
    if (id == current_) {
        current_ = -1;
        currentSaved_ = false;
    }
}
