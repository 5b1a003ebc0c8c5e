/*
 * Builds compound actions from smaller ones. The timed kinds turn their own progress t into
 * seconds, work out which parts or rounds that time covers, and hand each running part its own
 * progress from 0 to 1. A part that reaches its end gets update(1) and then stop. Part updates may
 * call game code that stops the compound itself, so target_ is checked again after those calls
 * before more state is touched. RepeatForever has no total length, so it works from step and frame
 * time instead.
 */
#include "engine/actions/composite_actions.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
// Keeps the finite, non-null parts; logs the others.
std::vector<RefPtr<Action>> finiteParts(const std::vector<RefPtr<Action>>& in, const char* who) {
    std::vector<RefPtr<Action>> out;
    for (auto& a : in) {
        if (!a)
            log::warn("action: %s with a null part, left out", who);
        else if (!a->isFinite())
            log::warn("action: %s with an endless part, left out", who);
        else
            out.push_back(a);
    }
    return out;
}

// Adds up in double so that a long list of short parts loses little precision before the final
// narrowing to float.
float sumDurations(const std::vector<RefPtr<Action>>& v) {
    double d = 0;
    for (auto& a : v) d += a->duration();
    return static_cast<float>(d);
}

float maxDuration(const std::vector<RefPtr<Action>>& v) {
    float d = 0;
    for (auto& a : v) d = std::max(d, a->duration());
    return d;
}

// Parts hold the state of their current run, so a copied compound needs its own parts; sharing
// them would let two runs overwrite each other's progress.
std::vector<RefPtr<Action>> clones(const std::vector<RefPtr<Action>>& v) {
    std::vector<RefPtr<Action>> out;
    for (auto& a : v) out.push_back(a->clone());
    return out;
}

// Reversed parts (in the same order); empty when one part has no reverse.
bool reversedParts(const std::vector<RefPtr<Action>>& v, std::vector<RefPtr<Action>>& out) {
    for (auto& a : v) {
        RefPtr<Action> r = a->reverse();
        // On false, `out` may already hold the reverses of earlier parts, so callers must drop it,
        // as both reverse methods do by returning null.
        if (!r) return false;
        out.push_back(std::move(r));
    }
    return true;
}
} // namespace

// ---- Sequence -------------------------------------------------------------

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> actions) {
    return create(std::vector<RefPtr<Action>>(actions));
}

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<Action>>& actions) {
    return make<Sequence>(finiteParts(actions, "sequence"));
}

// The parts must be non-null, since their durations are read here; create filters them first. The
// base class is initialised before actions_, so sumDurations reads the list before it is moved
// away. Parts of 1, 0 and 2 seconds give ends_ of 1, 1 and 3.
Sequence::Sequence(std::vector<RefPtr<Action>> actions)
    : TimedAction(sumDurations(actions)), actions_(std::move(actions)) {
    double end = 0;
    for (auto& a : actions_) ends_.push_back(end += a->duration());
}

void Sequence::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Parts are not started here: update starts each one when its turn comes, so a part reads the
    // target's state as the parts before it left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the running part needs a stop: earlier ones were stopped in update and later ones have
    // not been started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    TimedAction::stop();
}

// Parts before the time reached are finished in order (each gets update(1)
// and stop), so instant parts fire exactly once even in a long frame. A part
// whose call stops this sequence (its node removed with cleanup) ends it.
void Sequence::update(float t) {
    double T = t * static_cast<double>(duration());
    while (current_ < actions_.size()) {
        Action* a = actions_[current_].get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = current_ ? ends_[current_ - 1] : 0;
        double end = ends_[current_];
        // The t >= 1 test finishes the remaining parts even when the float total, rounded from the
        // double sum, falls slightly short of the last entry in ends_.
        if (t >= 1 || T + kActionTimeEpsilon >= end) {
            a->update(1);
            // Sequence::stop has already stopped this part when target_ is null here, so stopping
            // it again or moving on would be wrong.
            if (!target_) return;
            a->stop();
            ++current_;
            currentStarted_ = false;
        } else {
            // With ends of 1, 1 and 3 and T at 1.5, the third part gets (1.5 - 1) / (3 - 1) =
            // 0.25. The end > start check avoids a division by zero.
            a->update(end > start ? static_cast<float>((T - start) / (end - start)) : 1.0f);
            return;
        }
    }
}

RefPtr<Action> Sequence::clone() const { return make<Sequence>(clones(actions_)); }

RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<Action>> r;
    if (!reversedParts(actions_, r)) {
        log::warn("action: sequence has a part without reverse");
        return nullptr;
    }
    // The last part has to be undone first. The constructor then computes new end times: parts of
    // 1 and 2 seconds had ends 1 and 3, and the reversed ones have 2 and 3.
    std::reverse(r.begin(), r.end());
    return make<Sequence>(std::move(r));
}

// ---- Spawn ----------------------------------------------------------------

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> actions) {
    return create(std::vector<RefPtr<Action>>(actions));
}

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<Action>>& actions) {
    return make<Spawn>(finiteParts(actions, "spawn"));
}

// maxDuration reads the list before it is moved, and finished_ takes its size from actions_, which
// works because actions_ is declared first.
Spawn::Spawn(std::vector<RefPtr<Action>> actions)
    : TimedAction(maxDuration(actions)), actions_(std::move(actions)), finished_(actions_.size(), false) {}

void Spawn::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // Parts that ended early were already stopped in update. Setting the flags afterwards keeps a
    // second stop from reaching the parts again.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    std::fill(finished_.begin(), finished_.end(), true);
    TimedAction::stop();
}

void Spawn::update(float t) {
    double T = t * static_cast<double>(duration());
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        double d = actions_[i]->duration();
        // Parts end at their own time, not with the longest one. With parts of 1 and 4 seconds and
        // t = 0.5, T is 2: the first gets 1 and is stopped, the second gets 2 / 4 = 0.5. A
        // zero-length part ends at once, so T / d never divides by zero.
        bool ends = t >= 1 || T + kActionTimeEpsilon >= d;
        actions_[i]->update(ends ? 1.0f : static_cast<float>(T / d));
        if (!target_) return;
        if (ends) {
            // Flagged before the call, so that a Spawn::stop reached from inside it skips this
            // part.
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

RefPtr<Action> Spawn::clone() const { return make<Spawn>(clones(actions_)); }

RefPtr<Action> Spawn::reverse() const {
    std::vector<RefPtr<Action>> r;
    if (!reversedParts(actions_, r)) {
        log::warn("action: spawn has a part without reverse");
        return nullptr;
    }
    // The parts start together, so their order stays as it was, unlike in a sequence.
    return make<Spawn>(std::move(r));
}

// ---- Repeat ---------------------------------------------------------------

RefPtr<Repeat> Repeat::create(RefPtr<Action> action, int times) {
    // A bad action still yields a Repeat object, one with no inner action and zero duration, so
    // callers get no null to check but an action that does nothing.
    if (!action || !action->isFinite()) {
        log::warn("action: repeat needs a finite action");
        action = nullptr;
    }
    return make<Repeat>(std::move(action), times);
}

Repeat::Repeat(RefPtr<Action> action, int times)
    : TimedAction(0), inner_(std::move(action)), times_(times) {
    if (times_ < 1) {
        log::warn("action: repeat count %d taken as 1", times);
        times_ = 1;
    }
    // Uses the corrected times_, not the argument: a 2 second action repeated 3 times lasts 6
    // seconds.
    if (inner_) setDuration(inner_->duration() * static_cast<float>(times_));
}

void Repeat::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    done_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // Once done_ has reached times_, update has already stopped the inner action after its last
    // round. Setting done_ below makes a repeated stop harmless to it.
    if (inner_ && done_ < times_) inner_->stop();
    done_ = times_;
    TimedAction::stop();
}

void Repeat::update(float t) {
    if (!inner_) return;
    double d = inner_->duration();
    double T = t * static_cast<double>(duration());
    int reached = times_;
    // Counts the rounds that should be complete by now. A zero-length inner action skips this
    // line, so its rounds run in one update.
    if (t < 1 && d > 0) reached = std::min(times_, static_cast<int>(std::floor((T + kActionTimeEpsilon) / d)));
    while (done_ < reached) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        // The inner action is restarted only if another round follows; after the last one it stays
        // stopped.
        if (++done_ < times_) inner_->startWithTarget(target_);
    }
    // Progress inside the current round: with d = 2, 3 rounds and t = 0.75, T is 4.5, two rounds
    // are complete and the third gets (4.5 - 4) / 2 = 0.25. The clamp absorbs small rounding
    // errors at the edges of a round.
    if (done_ < times_ && d > 0) inner_->update(static_cast<float>(std::clamp((T - done_ * d) / d, 0.0, 1.0)));
}

// The epsilon in update can complete the last round slightly before the elapsed time reaches the
// full duration, so the round count is checked as well.
bool Repeat::isDone() const { return done_ >= times_ || TimedAction::isDone(); }

RefPtr<Action> Repeat::clone() const { return make<Repeat>(inner_ ? inner_->clone() : nullptr, times_); }

RefPtr<Action> Repeat::reverse() const {
    RefPtr<Action> r = inner_ ? inner_->reverse() : nullptr;
    if (!r) return nullptr;
    return make<Repeat>(std::move(r), times_);
}

// ---- RepeatForever --------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> action) { return make<RepeatForever>(std::move(action)); }

RepeatForever::RepeatForever(RefPtr<Action> action) {
    // Only a TimedAction is accepted, because step reads elapsed() and duration() through a
    // static_cast. Another RepeatForever is refused, as it derives from Action directly. inner_
    // then stays null and the action does nothing.
    if (!action || !dynamic_cast<TimedAction*>(action.get())) {
        log::warn("action: repeat-forever needs an action with a duration");
        return;
    }
    inner_ = std::move(action);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->isStarted()) inner_->stop();
    Action::stop();
}

// One restart per frame at most, so a zero-length inner action cannot spin.
void RepeatForever::step(float dt) {
    if (!inner_) return;
    inner_->step(dt);
    // The inner step may have stopped this action through a callback, and then there is no target
    // left to restart on.
    if (!target_ || !inner_->isDone()) return;
    auto* in = static_cast<TimedAction*>(inner_.get());
    // Read before the restart, which begins a new round. If a 1 second action stands at 1.02
    // seconds, the next round is stepped by the extra 0.02, so a loop keeps its rhythm.
    double over = in->elapsed() - in->duration();
    inner_->stop();
    inner_->startWithTarget(target_);
    if (over > kActionTimeEpsilon) inner_->step(static_cast<float>(over));
}

RefPtr<Action> RepeatForever::clone() const { return make<RepeatForever>(inner_ ? inner_->clone() : nullptr); }

RefPtr<Action> RepeatForever::reverse() const {
    RefPtr<Action> r = inner_ ? inner_->reverse() : nullptr;
    if (!r) return nullptr;
    return make<RepeatForever>(std::move(r));
}

// The position in the list is recorded with the parts; without it, update would begin again from
// the first part.
void Sequence::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("actions", actions_);
    a.field("ends", ends_);
    a.field("current", current_);
    a.field("currentStarted", currentStarted_);
}

void Spawn::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("actions", actions_);
    a.field("finished", finished_);
}

// The round count is stored next to the inner action, since the inner action knows only its
// progress within one round.
void Repeat::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("inner", inner_);
    a.field("times", times_);
    a.field("done", done_);
}

void RepeatForever::visitState(StateArchive& a) {
    Action::visitState(a);
    a.field("inner", inner_);
}

} // namespace engine
