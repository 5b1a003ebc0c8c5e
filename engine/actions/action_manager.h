// Runs actions on their target nodes. Owned by the director; nodes reach it
// through Node::runAction and friends. Each frame every action of every
// unpaused target is stepped once, targets in the order they got their first
// action, a target's actions in the order they were run.
//
// Safety: while an action steps, the manager holds references to it and to
// its target, so a callback may remove (and release) its own node, stop any
// action or run new ones; new actions step from the next frame. A node that
// is destroyed takes its actions with it.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. Null arguments, or an action already
    // running, give a log line and no effect. A paused target's action waits.
    bool run(Action* action, Node* target, bool paused = false);
    void stopAll(Node* target);
    void stop(Action* action);
    void stopByTag(Node* target, int tag);
    Action* getByTag(const Node* target, int tag) const;
    size_t runningCount(const Node* target) const;
    bool isRunning(const Action* action) const;
    size_t totalCount() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isPaused(const Node* target) const;

    // Drops the target's actions without calling their stop(): the node is
    // being destroyed. Called by ~Node.
    void forget(Node* target);

    // One frame.
    void update(float dt);
    // Stops everything.
    void clear();

    // Entries with their actions, for snapshots of a running game; the target
    // index is rebuilt on load.
    void visitState(StateArchive& a);

private:
    struct Entry {
        Node* target;
        std::vector<RefPtr<Action>> actions; // null slots are removed ones
        bool paused = false;
        bool dead = false;
        void visitState(StateArchive& a);
    };
    Entry* find(const Node* target) const;
    void removeSlot(Entry& e, size_t i);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    bool updating_ = false;
    bool dirty_ = false;
};

} // namespace engine
