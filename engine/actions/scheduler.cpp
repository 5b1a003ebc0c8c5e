/*
 * Calls node updates once per frame in order of priority, then runs the timers that are due.
 * Callbacks may add or remove entries while the lists are being walked, so removal only sets a
 * flag and compact erases flagged entries between walks. New node updates made during a frame wait
 * in a second list, and new timers are appended past the count taken before the timer loop.
 * Targets are plain pointers and are not owned, so a node must be passed to forget before it is
 * destroyed.
 */
#include "engine/actions/scheduler.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
// Summed 1/60 s frames miss exact multiples by a few ulps; a timer is due
// when it is this close to its interval.
constexpr double kEpsilon = 1e-6;

// Gives a null reference for a null node or one whose count is zero, since releasing a temporary
// reference on an unowned node could destroy it.
RefPtr<Node> keepAlive(Node* n) { return RefPtr<Node>(n && n->refCount() > 0 ? n : nullptr); }
} // namespace

Scheduler::~Scheduler() = default;

// ---- per-frame updates ----------------------------------------------------

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target) {
        log::warn("scheduler: scheduleUpdate with a null target");
        return;
    }
    for (auto& u : updates_) {
        if (u.target != target || u.removed) continue;
        // Asking again with the same priority changes nothing, and the node keeps its place. With
        // a new priority the old entry is flagged and another is added.
        if (u.priority == priority) return;
        u.removed = true;
        dirty_ = true;
    }
    Update u{target, priority, false};
    if (updating_) {
        // Joins the list after this frame's walk: it starts next frame.
        pendingUpdates_.push_back(u);
        return;
    }
    // upper_bound puts the new entry behind those of equal priority, so they run in the order they
    // were added. With priorities -1, 0, 0 and 5, a new 0 goes just before the 5.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const Update& x) { return p < x.priority; });
    updates_.insert(pos, u);
}

void Scheduler::unscheduleUpdate(Node* target) {
    // Both lists are searched, because a node may have been scheduled earlier in this same frame
    // and still be waiting.
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u.target == target && !u.removed) {
                u.removed = true;
                dirty_ = true;
            }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u.target == target && !u.removed) return true;
    return false;
}

// ---- timers ---------------------------------------------------------------

void Scheduler::schedule(Node* target, const std::string& key, Callback fn, float interval, unsigned times,
                         float delay) {
    if (!fn) {
        log::warn("scheduler: timer \"%s\" without a callback", key.c_str());
        return;
    }
    // Written as a negated comparison so that NaN is caught along with negative values.
    if (!(interval >= 0)) {
        log::warn("scheduler: timer \"%s\" interval %g taken as 0", key.c_str(), static_cast<double>(interval));
        interval = 0;
    }
    if (!(delay >= 0)) {
        log::warn("scheduler: timer \"%s\" delay %g taken as 0", key.c_str(), static_cast<double>(delay));
        delay = 0;
    }
    // A target and key name at most one live timer: scheduling again replaces the old one and
    // starts its time and count from zero.
    unschedule(target, key);
    auto t = make<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval;
    t->delay = delay;
    t->times = times;
    // With a delay, the first call comes when the delay has passed; without one, it comes after a
    // full interval.
    t->waitingDelay = delay > 0;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && !t->removed && t->key == key) {
            t->removed = true;
            dirty_ = true;
        }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](auto& t) { return t->target == target && !t->removed && t->key == key; });
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_)
        if (t->target == target && !t->removed) {
            t->removed = true;
            dirty_ = true;
        }
    unscheduleUpdate(target);
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->removed; }));
}

// ---- pause ----------------------------------------------------------------

void Scheduler::pauseTarget(Node* target) {
    // Null is ignored, so timers without a target cannot be paused. The check keeps each target in
    // the list once, however often it is paused.
    if (target && !isPaused(target)) paused_.push_back(target);
}

void Scheduler::resumeTarget(Node* target) { std::erase(paused_, target); }

bool Scheduler::isPaused(const Node* target) const {
    return std::find(paused_.begin(), paused_.end(), target) != paused_.end();
}

// Drops the pause mark as well; a new node at the same address would otherwise start out paused.
void Scheduler::forget(Node* target) {
    unscheduleAll(target);
    std::erase(paused_, target);
}

// ---- the frame ------------------------------------------------------------

// Removed entries are only flagged; they are erased here, between walks.
void Scheduler::update(double dt) {
    if (dirty_) compact();
    updating_ = true;
    auto pausedNow = [this](Node* n) { return n && !paused_.empty() && isPaused(n); };

    for (size_t i = 0; i < updates_.size(); ++i) {
        // Works on a copy of the entry. Entries flagged by an earlier node's update in this walk
        // are skipped, and the list itself does not change length during the walk.
        Update u = updates_[i];
        if (u.removed || pausedNow(u.target)) continue;
        RefPtr<Node> keep = keepAlive(u.target);
        u.target->update(static_cast<float>(dt));
    }

    size_t count = timers_.size(); // timers scheduled during the frame wait
    for (size_t i = 0; i < count; ++i) {
        RefPtr<Timer> t = timers_[i];
        // Time does not add up while a target is paused, so its timer goes on later from where it
        // stood.
        if (t->removed || pausedNow(t->target)) continue;
        t->elapsed += dt;
        double due = t->waitingDelay ? t->delay : t->interval;
        if (t->elapsed + kEpsilon < due) continue;
        // The callback receives the time since its last call, including any remainder carried
        // over, not the nominal interval.
        float since = static_cast<float>(t->elapsed);
        // Keep the remainder so the timer does not drift; drop rounding dust
        // and anything beyond one interval (at most one call per frame).
        t->elapsed = std::max(0.0, t->elapsed - due);
        // With an interval of 0.5 and 0.52 elapsed, 0.02 is kept. With 1.3 elapsed, 0.8 would be
        // left, more than one interval, so it is dropped. An interval of 0 resets to 0 and the
        // timer fires each frame.
        if (t->elapsed < kEpsilon || t->elapsed >= t->interval) t->elapsed = 0;
        t->waitingDelay = false;
        ++t->fired;
        // A times value of 0 means no limit. The flag is set before the callback runs, so the
        // callback can schedule the same key again without touching this finished timer.
        if (t->times > 0 && t->fired >= t->times) {
            t->removed = true;
            dirty_ = true;
        }
        // The local reference keeps the timer (and its callback) alive even
        // if the callback unschedules or replaces it.
        RefPtr<Node> keep = keepAlive(t->target);
        t->fn(since);
    }
    // Must be false before the waiting entries are replayed, or scheduleUpdate would put them back
    // in the waiting list.
    updating_ = false;
    if (!pendingUpdates_.empty()) {
        auto pending = std::move(pendingUpdates_);
        pendingUpdates_.clear();
        // Going through scheduleUpdate again sorts the entries and settles duplicates: if a node
        // was added twice with different priorities, the later one wins.
        for (auto& u : pending)
            if (!u.removed) scheduleUpdate(u.target, u.priority);
    }
    if (dirty_) compact();
}

// Must not run during a walk, because erasing would shift the entries the loops reach by index.
void Scheduler::compact() {
    dirty_ = false;
    std::erase_if(updates_, [](const Update& u) { return u.removed; });
    std::erase_if(pendingUpdates_, [](const Update& u) { return u.removed; });
    std::erase_if(timers_, [](const RefPtr<Timer>& t) { return t->removed; });
}

void Scheduler::clear() {
    for (auto& u : updates_) u.removed = true;
    // The waiting list can be emptied even in mid-frame, as the walks do not read it; the other
    // two lists are only flagged until the frame ends.
    pendingUpdates_.clear();
    for (auto& t : timers_) t->removed = true;
    paused_.clear();
    dirty_ = true;
    if (!updating_) compact();
}

// Elapsed time, call count and delay state are recorded, so a timer can go on within its interval
// instead of starting over.
void Scheduler::Timer::visitState(StateArchive& a) {
    Ref::visitState(a);
    a.field("target", target);
    a.field("key", key);
    a.field("fn", fn);
    a.field("interval", interval);
    a.field("delay", delay);
    a.field("elapsed", elapsed);
    a.field("times", times);
    a.field("fired", fired);
    a.field("waitingDelay", waitingDelay);
    a.field("removed", removed);
}

void Scheduler::Update::visitState(StateArchive& a) {
    a.field("target", target);
    a.field("priority", priority);
    a.field("removed", removed);
}

void Scheduler::visitState(StateArchive& a) {
    // Removed entries may name deleted targets; the next update would erase
    // them before anything else, so they are erased before recording.
    if (a.saving() && dirty_ && !updating_) compact();
    a.field("updates", updates_);
    a.field("pendingUpdates", pendingUpdates_);
    a.field("timers", timers_);
    a.field("paused", paused_);
    a.field("updating", updating_);
    a.field("dirty", dirty_);
}

} // namespace engine
