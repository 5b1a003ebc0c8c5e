/*
 * Keeps an action's target and duration, and turns the manager's steps into update(t) calls for
 * the subclasses. A timed action sums dt and passes on the elapsed fraction, while an instant one
 * finishes on its first step. Starting again resets that progress, so one object can be run
 * repeatedly.
 */
#include "engine/actions/action.h"
#include "engine/core/state_archive.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

Action::Action(float duration) { setDuration(duration); }

void Action::setDuration(float d) {
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(d >= 0)) {
        log::warn("action: duration %g is negative, taken as 0", static_cast<double>(d));
        d = 0;
    }
    duration_ = d;
}

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

RefPtr<Action> Action::reverse() const { return noReverse("this action"); }

RefPtr<Action> Action::noReverse(const char* kind) {
    log::warn("action: %s has no reverse", kind);
    return nullptr;
}

void TimedAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void TimedAction::step(float dt) {
    elapsed_ += dt;
    double d = duration();
    // A zero duration gives 1 without dividing. The tolerance matches isDone, so the step that
    // finishes the action passes exactly 1.
    float t = (d <= 0 || elapsed_ + kActionTimeEpsilon >= d) ? 1.0f : static_cast<float>(elapsed_ / d);
    update(t < 0 ? 0 : t);
}

bool TimedAction::isDone() const { return elapsed_ + kActionTimeEpsilon >= duration(); }

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    // Set before update, so a restart made inside it is not overwritten.
    done_ = true;
    update(1);
}

void Action::visitState(StateArchive& a) {
    Ref::visitState(a);
    a.field("target", target_);
    a.field("duration", duration_);
    a.field("tag", tag_);
}

void TimedAction::visitState(StateArchive& a) {
    Action::visitState(a);
    a.field("elapsed", elapsed_);
}

void InstantAction::visitState(StateArchive& a) {
    Action::visitState(a);
    a.field("done", done_);
}

} // namespace engine
