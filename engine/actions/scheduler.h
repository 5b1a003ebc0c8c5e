// Per-frame updates and interval timers. Owned by the director; nodes reach
// it through Node::scheduleUpdate / schedule.
//
// Each frame: the update of every scheduled node (lower priority first, then
// the order they were scheduled) is called with dt, then every timer that is
// due. Timers are exact on the frame clock: elapsed time is summed per timer
// and a 0.5 s timer at 1/60 s frames fires on frames 30, 60, 90 ... A timer
// fires at most once per frame (an interval shorter than a frame means every
// frame). Callbacks may unschedule themselves or anything else, and schedule
// new work, which starts next frame. The target node is kept alive during its
// callbacks. A paused target's update and timers do not run or count time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every frame. Scheduling again changes the priority.
    void scheduleUpdate(Node* target, int priority = 0);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // See Node::schedule. target may be null for work not tied to a node. A
    // negative interval or delay gives a log line and is taken as 0; an empty
    // callback gives a log line and no timer.
    void schedule(Node* target, const std::string& key, Callback fn, float interval, unsigned times = 0,
                  float delay = 0);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    // The update and every timer of the target.
    void unscheduleAll(Node* target);
    size_t timerCount() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isPaused(const Node* target) const;

    // Drops the target's update, timers and pause mark: the node is being
    // destroyed. Called by ~Node.
    void forget(Node* target);

    // One frame of dt seconds.
    void update(double dt);
    void clear();

    // Updates, timers and paused targets, for snapshots of a running game.
    void visitState(StateArchive& a);

private:
    struct Timer : Ref {
        Node* target = nullptr;
        std::string key;
        Callback fn;
        double interval = 0, delay = 0, elapsed = 0;
        unsigned times = 0, fired = 0;
        bool waitingDelay = false;
        bool removed = false;
        void visitState(StateArchive& a) override;
    };
    struct Update {
        Node* target;
        int priority;
        bool removed;
        void visitState(StateArchive& a);
    };
    void compact();

    std::vector<Update> updates_;        // sorted by priority, stable
    std::vector<Update> pendingUpdates_; // scheduled during update()
    std::vector<RefPtr<Timer>> timers_;
    std::vector<const Node*> paused_; // in pausing order
    bool updating_ = false;
    bool dirty_ = false;
};

} // namespace engine
