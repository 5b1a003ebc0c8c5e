/*
 * Runs game callbacks as instant actions: update calls the stored function and ignores its
 * progress argument. Clones copy that function. Reversing gives a clone, so the call also happens
 * in a reversed sequence.
 */
#include "engine/actions/instant_actions.h"
#include "engine/core/state_archive.h"

#include "engine/scene/node.h"

namespace engine {

RefPtr<CallAction> CallAction::create(std::function<void()> fn) { return make<CallAction>(std::move(fn)); }

void CallAction::update(float) {
    if (fn_) fn_();
}

RefPtr<Action> CallAction::clone() const { return make<CallAction>(fn_); }
RefPtr<Action> CallAction::reverse() const { return clone(); }

RefPtr<CallWithCode> CallWithCode::create(Fn fn, int code) { return make<CallWithCode>(std::move(fn), code); }

void CallWithCode::update(float) {
    if (!fn_ || !target_) return;
    Node* n = target_;
    // Takes a reference only when the count is above zero; releasing a temporary one on an unowned
    // node could destroy it.
    RefPtr<Node> keep(n->refCount() > 0 ? n : nullptr);
    fn_(n, code_);
}

RefPtr<Action> CallWithCode::clone() const { return make<CallWithCode>(fn_, code_); }
RefPtr<Action> CallWithCode::reverse() const { return clone(); }

void CallAction::visitState(StateArchive& a) {
    InstantAction::visitState(a);
    a.field("fn", fn_);
}

void CallWithCode::visitState(StateArchive& a) {
    InstantAction::visitState(a);
    a.field("fn", fn_);
    a.field("code", code_);
}

} // namespace engine
