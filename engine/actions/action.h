// Actions change a node over time: the action manager starts an action on its
// target, steps it once per frame with the frame's dt and drops it when done.
//
// A finite action has a duration; update(t) sets the target's state for the
// fraction t in [0, 1] of it. Durations count from the first frame the action
// is stepped: a 0.5 s action at 60 frames per second ends on its 30th frame.
// A negative duration gives a log line and is taken as 0 (done on the first
// step). reverse() gives a new action that undoes this one; actions that have
// no reverse (the "To" kinds) give a log line and null.
#pragma once

#include "engine/core/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    void visitState(StateArchive& a) override;
    ~Action() override = default;

    // Called by the action manager; overrides must call the base version.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    virtual RefPtr<Action> clone() const = 0;
    virtual RefPtr<Action> reverse() const;

    // Finite actions have a duration in seconds; RepeatForever does not.
    virtual bool isFinite() const { return true; }
    float duration() const { return duration_; }

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // Between startWithTarget and stop.
    bool isStarted() const { return target_ != nullptr; }

protected:
    explicit Action(float duration = 0);
    void setDuration(float d);
    // For subclasses whose reverse() is refused: one log line naming them.
    static RefPtr<Action> noReverse(const char* kind);

    Node* target_ = nullptr;

private:
    friend class ActionManager;
    // The target is being destroyed: forget it without running stop().
    void forgetTarget() { target_ = nullptr; }

    float duration_ = 0;
    int tag_ = -1;
};

// An action spread over its duration.
class TimedAction : public Action {
public:
    void visitState(StateArchive& a) override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }

protected:
    explicit TimedAction(float duration) : Action(duration) {}

private:
    double elapsed_ = 0;
};

// An action that happens at once, on its first step.
class InstantAction : public Action {
public:
    void visitState(StateArchive& a) override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// Time comparisons tolerate float rounding of summed frame intervals.
inline constexpr double kActionTimeEpsilon = 1e-6;

} // namespace engine
