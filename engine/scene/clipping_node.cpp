/*
 * Masks a subtree with a separate stencil node. Since the stencil is held outside the child list,
 * the lifecycle overrides forward each event to it by hand, and setStencil() replays the events a
 * newcomer or a leaver would otherwise miss. visit() brackets two passes between beginClip() and
 * endClip(): first the stencil, then the node's normal visit as the clipped content.
 */
#include "engine/scene/clipping_node.h"
#include "engine/core/state_archive.h"

#include <algorithm>

#include "engine/backend/renderer.h"
#include "engine/core/log.h"

namespace engine {

RefPtr<ClippingNode> ClippingNode::create(Node* stencil) {
    auto c = make<ClippingNode>();
    c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode() = default;

std::string ClippingNode::describe() const {
    std::string s = std::string("stencil=") + (stencil_ ? stencil_->kind() : "none");
    if (inverted_) s += " inverted";
    return s;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    if (stencil && stencil->parent()) {
        log::warn("clipping: the stencil %s already has a parent", stencil->kind());
        return;
    }
    // Keeps the replaced stencil alive until its exit calls below are done.
    RefPtr<Node> old = std::move(stencil_);
    stencil_ = stencil;
    if (isRunning()) {
        if (old) {
            old->onExitTransitionStarted();
            old->onExit();
        }
        if (stencil_) {
            stencil_->onEnter();
            stencil_->onEntryTransitionFinished();
        }
    }
}

void ClippingNode::setAlphaThreshold(float t) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // NaN then becomes 1, 1.5 becomes 1 and -0.2 becomes 0.
    if (!(t >= 0 && t <= 1)) {
        log::warn("clipping: alpha threshold %g outside 0..1", t);
        t = std::clamp(t == t ? t : 1.0f, 0.0f, 1.0f);
    }
    alphaThreshold_ = t;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEntryTransitionFinished() {
    Node::onEntryTransitionFinished();
    if (stencil_) stencil_->onEntryTransitionFinished();
}

void ClippingNode::onExitTransitionStarted() {
    // Leaving mirrors entering: the stencil is told before the node itself, whereas on enter the
    // node goes first.
    if (stencil_) stencil_->onExitTransitionStarted();
    Node::onExitTransitionStarted();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

// No stencil (or a hidden one) is an empty mask: nothing shows, or, inverted,
// everything.
void ClippingNode::visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) {
    if (!isVisible()) return;
    // Both returns here come before beginClip(), so a clip is not left open.
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(r, parentWorld, parentAlpha);
        return;
    }
    AffineTransform world = parentWorld * nodeToParentTransform();
    float alpha = parentAlpha * (opacity() / 255.0f);
    r.beginClip({alphaThreshold_, inverted_});
    stencil_->visit(r, world, alpha);
    r.beginClipContent();
    // Takes the parent's values, as this override does; world and alpha above are worked out only
    // for the stencil.
    Node::visit(r, parentWorld, parentAlpha);
    r.endClip();
}

void ClippingNode::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("stencil", stencil_);
    a.field("alphaThreshold", alphaThreshold_);
    a.field("inverted", inverted_);
}

} // namespace engine
