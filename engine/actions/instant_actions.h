// Actions that happen at once: calls back into game code.
#pragma once

#include <functional>

#include "engine/actions/action.h"

namespace engine {

class CallAction : public InstantAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<CallAction> create(std::function<void()> fn);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // the same call
    explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}

private:
    std::function<void()> fn_;
};

// Hands the target node and an integer code to the callback: the game's
// `actionOver(node, code)` ends its sequences this way. The target is kept
// alive during the call even if the callback removes it.
class CallWithCode : public InstantAction {
public:
    void visitState(StateArchive& a) override;
    using Fn = std::function<void(Node*, int)>;
    static RefPtr<CallWithCode> create(Fn fn, int code = 0);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // the same call
    int code() const { return code_; }
    CallWithCode(Fn fn, int code) : fn_(std::move(fn)), code_(code) {}

private:
    Fn fn_;
    int code_;
};

} // namespace engine
