/*
 * Runs the game frame by frame and switches scenes. A requested scene waits in next_ until
 * applyNextScene makes it the running one: at once if nothing runs yet, otherwise near the end of
 * a tick. Callbacks run earlier in that tick can thus call replaceScene without the running scene
 * exiting beneath them.
 */
#include "engine/director/director.h"
#include "engine/core/state_archive.h"

#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/task_queue.h"
#include "engine/director/transition.h"

namespace engine {

// headless_ is declared before renderer_, so it exists when renderer_ takes its pointer; the
// member order in the header matters.
Director::Director() : headless_(std::make_unique<HeadlessRenderer>()), renderer_(headless_.get()) {}

Director::~Director() = default;

// Never destroyed: nodes released during process exit still find it.
Director& director() {
    static Director* d = new Director;
    return *d;
}

namespace {
void exitScene(Scene* s) {
    s->onExitTransitionStarted();
    s->onExit();
    s->cleanup();
}
} // namespace

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log::warn("director: runWithScene with a null scene");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
    applyNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log::warn("director: replaceScene with a null scene");
        return;
    }
    if (scene == running_.get()) {
        log::warn("director: replaceScene with the running scene");
        return;
    }
    // A second request before the switch overwrites the first: ask for A, then B, and only B is
    // entered.
    next_ = scene;
}

void Director::end() {
    next_ = nullptr;
    if (RefPtr<Scene> old = std::move(running_)) exitScene(old.get());
}

// A transition takes over the running scene and exits it when it ends; when
// a finished transition hands over, its in scene (already entered) only gets
// onEntryTransitionFinished. Anything else: the old scene exits, the new
// one enters.
void Director::applyNextScene() {
    // Emptied before any callback runs, so a replaceScene made from onEnter stays queued for the
    // following tick.
    RefPtr<Scene> next = std::move(next_);
    next_ = nullptr;
    RefPtr<Scene> old = running_;
    auto* nextT = dynamic_cast<Transition*>(next.get());
    auto* oldT = dynamic_cast<Transition*>(old.get());
    if (nextT && nextT->inScene() == old.get()) {
        log::warn("director: transition into the running scene ignored");
        return;
    }
    // Example: A runs and transition T brings in B. T first takes A as its out scene; once T is
    // finished and B is next, this is true, so T exits and B gets no second onEnter. With T
    // unfinished, B is entered like any other scene.
    bool handOver = oldT && oldT->isFinished() && oldT->inScene() == next.get();
    if (handOver) oldT->in_ = nullptr; // the director keeps it running
    if (old) {
        if (nextT && !oldT)
            nextT->setOutScene(old.get());
        else
            exitScene(old.get());
    }
    running_ = next;
    if (!next) return;
    if (handOver) {
        next->onEntryTransitionFinished();
    } else {
        next->onEnter();
        if (!nextT) next->onEntryTransitionFinished();
    }
}

void Director::setFrameInterval(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) {
        log::warn("director: frame interval %g ignored", seconds);
        return;
    }
    interval_ = seconds;
}

void Director::setWindowSize(Size s) {
    if (!(s.width > 0 && s.height > 0)) {
        log::warn("director: window size %gx%g ignored", static_cast<double>(s.width), static_cast<double>(s.height));
        return;
    }
    window_ = s;
}

void Director::stopAnimation() {
    // A repeated stop returns here, so touches are cancelled once per stop.
    if (!animating_) return;
    animating_ = false;
    touches_.cancelAll();
}

void Director::startAnimation() { animating_ = true; }

void Director::setRenderer(Renderer* r) { renderer_ = r ? r : headless_.get(); }

void Director::tick() {
    if (!animating_) return;
    ++frames_;
    clock().advanceFrame(interval_);
    // Tasks come before input, so input pushed by a task is delivered in the same frame.
    mainQueue().drain();
    input_.deliver(touches_, keys_);
    actions_.update(static_cast<float>(interval_));
    scheduler_.update(interval_);
    // A scene requested by any step above is entered in this same tick, after the scheduler has
    // already run for the frame.
    if (next_) applyNextScene();
    if (drawing_) draw();
}

void Director::draw() {
    renderer_->beginFrame({clear_, window_});
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), 1.0f);
    renderer_->endFrame();
}

void Director::reset() {
    next_ = nullptr;
    // Exits before the clears below, so actions or timers started by its callbacks are dropped
    // too.
    if (RefPtr<Scene> old = std::move(running_)) exitScene(old.get());
    actions_.clear();
    scheduler_.clear();
    touches_.clear();
    keys_.clear();
    input_.clear();
    // This destroys the previous headless renderer, so renderer_ must be pointed at the new one.
    headless_ = std::make_unique<HeadlessRenderer>();
    renderer_ = headless_.get();
    interval_ = 1.0 / 60.0;
    window_ = {960, 640};
    clear_ = {0, 0, 0, 255};
    frames_ = 0;
    animating_ = true;
    drawing_ = true;
}

// A member left out here keeps its current value when a record is loaded.
void Director::visitState(StateArchive& a) {
    a.field("running", running_);
    a.field("next", next_);
    a.field("scheduler", scheduler_);
    a.field("actions", actions_);
    a.field("touches", touches_);
    a.field("keys", keys_);
    a.field("input", input_);
    a.field("interval", interval_);
    a.field("window", window_);
    a.field("clear", clear_);
    a.field("frames", frames_);
    a.field("animating", animating_);
}

} // namespace engine
