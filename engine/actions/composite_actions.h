// Actions made of actions. Their parts must be finite actions: a null or
// RepeatForever part gives a log line and is left out.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"

namespace engine {

// One after another; instant parts happen at their place in the line.
// A sequence whose target is removed with cleanup by one of its parts (a
// callback removing its own node) stops there.
class Sequence : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<Action>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // reversed parts in reverse order
    const std::vector<RefPtr<Action>>& actions() const { return actions_; }

    explicit Sequence(std::vector<RefPtr<Action>> actions);

private:
    std::vector<RefPtr<Action>> actions_;
    std::vector<double> ends_; // cumulative end times
    size_t current_ = 0;       // first part not finished
    bool currentStarted_ = false;
};

// All at once; its duration is the longest part's.
class Spawn : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Spawn> create(const std::vector<RefPtr<Action>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

    explicit Spawn(std::vector<RefPtr<Action>> actions);

private:
    std::vector<RefPtr<Action>> actions_;
    std::vector<bool> finished_;
};

// The inner action `times` times in a row (times < 1 gives a log line and 1).
class Repeat : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<Repeat> create(RefPtr<Action> action, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    Action* inner() const { return inner_.get(); }

    Repeat(RefPtr<Action> action, int times);

private:
    RefPtr<Action> inner_;
    int times_;
    int done_ = 0;
};

// The inner action again and again until stopped; never done. Time left over
// at the end of a round carries into the next one.
class RepeatForever : public Action {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<RepeatForever> create(RefPtr<Action> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    bool isFinite() const override { return false; }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    Action* inner() const { return inner_.get(); }

    explicit RepeatForever(RefPtr<Action> action);

private:
    RefPtr<Action> inner_; // an TimedAction (or null after a bad create)
};

} // namespace engine
