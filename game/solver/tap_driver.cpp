#include "game/solver/tap_driver.h"

#include <optional>

#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/director/input_queue.h"
#include "game/frontend/screen_report.h"
#include "game/level/pending_hooks.h"

namespace {

// Where the move taps, or none (a wait, or a button not showing).
std::optional<engine::Vec2> tapPoint(const SolverMove& move) {
    switch (move.kind) {
        case SolverMove::Kind::Wait: return std::nullopt;
        case SolverMove::Kind::Tap: return engine::Vec2(move.x, move.y);
        case SolverMove::Kind::Cell: return toolCellPoint(move.name);
        case SolverMove::Kind::Tip: return screenButtonPoint(move.name);
    }
    return std::nullopt;
}

} // namespace

void TapDriver::tick() {
    // As the headless frame loop does before every frame.
    engine::mainQueue().waitForBackgroundWork();
    engine::director().tick();
}

SolverOutcome TapDriver::observe() {
    watch_.forgetOverlay();
    SolverOutcome out;
    if (watch_.won()) {
        out.end = SolverOutcome::End::Won;
    } else if (watch_.lost()) {
        out.end = SolverOutcome::End::Lost;
    } else {
        out.key = watch_.key();
        out.progress = watch_.progress();
        out.moves = candidates_.moves(watch_);
        out.toGo = candidates_.toGo();
    }
    return out;
}

SolverOutcome TapDriver::play(const SolverMove& move) {
    engine::InputQueue& input = engine::director().input();
    watch_.forgetOverlay(); // the level may have been put into another state since
    const std::string overlayBefore = watch_.overlay();
    const std::vector<int> before = watch_.events(overlayBefore);
    const bool overlay = CandidateTaps::overlayShowing(overlayBefore);
    // A wait while nothing moves the hero: until something happens.
    const bool idle = !move.isTap() && !overlay && watch_.heroStopped();
    const uint64_t cap = idle ? kWaitFrames : kWalkFrames;

    std::optional<engine::Vec2> at = tapPoint(move);
    if (move.isTap() && !at) {
        // A cell or button that is not there to be tapped (the candidates
        // list only those that are): a replay would not tap it either.
        SolverOutcome lost;
        lost.end = SolverOutcome::End::Lost;
        return lost;
    }
    uint64_t frames = 0;
    if (at) input.touchBegan(0, at->x, at->y);
    tick();
    ++frames;
    if (at) input.touchEnded(0, at->x, at->y);
    tick();
    ++frames;
    if (at) watch_.forgetOverlay();

    SolverOutcome out;
    for (;;) {
        if (watch_.won()) {
            // Run on until the win is handled, as a replay stops there.
            for (uint64_t k = 0; k < kDecideFrames && !watch_.decided(); ++k) {
                tick();
                ++frames;
            }
            out.end = SolverOutcome::End::Won;
            break;
        }
        if (watch_.lost()) {
            out.end = SolverOutcome::End::Lost;
            break;
        }
        const std::string shown = watch_.overlay();
        if (CandidateTaps::overlayShowing(shown)) {
            if (CandidateTaps::forcedMove(shown)) break;
        } else if (overlay || watch_.events(shown) != before || (!idle && watch_.heroStopped())) {
            break;
        }
        if (frames >= cap) break;
        tick();
        ++frames;
    }
    out.frames = frames;
    if (out.end == SolverOutcome::End::Going) {
        out.key = watch_.key();
        out.progress = watch_.progress();
        out.moves = candidates_.moves(watch_);
        out.toGo = candidates_.toGo();
    }
    return out;
}
