#include "engine/actions/instant_actions.h"

#include "engine/scene/node.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }

void CallFunc::update(float) {
    if (fn_) fn_();
}

RefPtr<Action> CallFunc::clone() const { return make<CallFunc>(fn_); }
RefPtr<Action> CallFunc::reverse() const { return clone(); }

RefPtr<CallFuncND> CallFuncND::create(Fn fn, int code) { return make<CallFuncND>(std::move(fn), code); }

void CallFuncND::update(float) {
    if (!fn_ || !target_) return;
    Node* n = target_;
    RefPtr<Node> keep(n->refCount() > 0 ? n : nullptr);
    fn_(n, code_);
}

RefPtr<Action> CallFuncND::clone() const { return make<CallFuncND>(fn_, code_); }
RefPtr<Action> CallFuncND::reverse() const { return clone(); }

} // namespace engine
