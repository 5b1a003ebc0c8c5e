#include "engine/actions/action_manager.h"
#include "engine/core/state_archive.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

// Removal never erases: slots are nulled and entries flagged, and the next
// update() tidies up. Walking the lists while a callback removes things stays
// safe, and releasing many nodes at once costs no more than one pass.

ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

bool ActionManager::run(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log::warn("actions: run with a null %s", action ? "target" : "action");
        return false;
    }
    if (action->isStarted()) {
        log::warn("actions: the action is already running");
        return false;
    }
    Entry* e = find(target);
    if (!e) {
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->target = target;
        e->paused = paused;
        index_[target] = e;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
    return true;
}

void ActionManager::removeSlot(Entry& e, size_t i) {
    RefPtr<Action> a = std::move(e.actions[i]);
    e.actions[i] = nullptr;
    dirty_ = true;
    if (a && a->isStarted()) a->stop();
}

void ActionManager::stopAll(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // By index: a stop() may run new actions on the target.
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i]) removeSlot(*e, i);
}

void ActionManager::stop(Action* action) {
    if (!action) return;
    Entry* e = find(action->target());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i].get() == action) return removeSlot(*e, i);
}

void ActionManager::stopByTag(Node* target, int tag) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->tag() == tag) return removeSlot(*e, i);
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    if (Entry* e = find(target))
        for (auto& a : e->actions)
            if (a && a->tag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::runningCount(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return a != nullptr; }));
}

bool ActionManager::isRunning(const Action* action) const {
    if (!action || !action->isStarted()) return false;
    Entry* e = find(action->target());
    return e && std::any_of(e->actions.begin(), e->actions.end(), [&](auto& a) { return a.get() == action; });
}

size_t ActionManager::totalCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e->dead) n += runningCount(e->target);
    return n;
}

// A paused target without actions keeps its entry, so actions run on it
// later start paused.
void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    if (Entry* e = find(target)) {
        e->paused = true;
        return;
    }
    entries_.push_back(std::make_unique<Entry>());
    Entry* e = entries_.back().get();
    e->target = target;
    e->paused = true;
    index_[target] = e;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) {
        e->paused = false;
        if (e->actions.empty()) dirty_ = true;
    }
}

bool ActionManager::isPaused(const Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::forget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    index_.erase(target);
    e->dead = true;
    // The actions may outlive us if someone else holds them: they must not
    // think they still have a target.
    for (auto& a : e->actions)
        if (a) a->forgetTarget();
    dirty_ = true;
}

void ActionManager::update(float dt) {
    if (dirty_) compact();
    updating_ = true;
    size_t count = entries_.size(); // targets added during the frame wait
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || e->paused) continue;
        RefPtr<Node> keep(e->target->refCount() > 0 ? e->target : nullptr);
        size_t n = e->actions.size(); // actions run during the frame wait
        for (size_t j = 0; j < n && !e->dead && !e->paused; ++j) {
            RefPtr<Action> a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            if (!e->dead && e->actions[j] == a && a->isDone()) removeSlot(*e, j);
        }
    }
    updating_ = false;
    if (dirty_) compact();
}

void ActionManager::compact() {
    dirty_ = false;
    auto out = entries_.begin();
    for (auto& up : entries_) {
        Entry* e = up.get();
        if (!e->dead) {
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
            if (!e->actions.empty() || e->paused) {
                *out++ = std::move(up);
                continue;
            }
        }
        auto it = index_.find(e->target);
        if (it != index_.end() && it->second == e) index_.erase(it);
        up.reset();
    }
    entries_.erase(out, entries_.end());
}

void ActionManager::clear() {
    for (auto& e : entries_) {
        if (e->dead) continue;
        e->dead = true;
        for (auto& a : e->actions) {
            RefPtr<Action> keep = std::move(a);
            if (keep && keep->isStarted()) keep->stop();
        }
    }
    index_.clear();
    dirty_ = true;
    if (!updating_) compact();
}

void ActionManager::Entry::visitState(StateArchive& a) {
    a.field("target", target);
    a.field("actions", actions);
    a.field("paused", paused);
    a.field("dead", dead);
}

void ActionManager::visitState(StateArchive& a) {
    // Entries of deleted targets keep a dangling target until the next
    // update compacts them; compacting first (what that update would do
    // before anything else) keeps them out of the record.
    if (a.saving() && dirty_ && !updating_) compact();
    a.field("entries", entries_);
    a.field("updating", updating_);
    a.field("dirty", dirty_);
    if (a.loading()) {
        index_.clear();
        for (auto& e : entries_)
            if (!e->dead) index_[e->target] = e.get();
    }
}

} // namespace engine

