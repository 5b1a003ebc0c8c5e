/*
 * Scrolls a container node inside the layer by moving the container's position, which is itself
 * the content offset. Apart from the placing of a new container, offset changes go through
 * applyOffset(), which clamps when bounce is off and then tells the subclass hook and the
 * listener. Three sources feed it: callers of setContentOffset(), a tween stepped under one
 * schedule key, and touches whose last move carries on as inertia under another key. A new touch
 * stops the tween at once, while running inertia notices dragging_ on its next frame and ends
 * itself.
 */
#include "engine/gui/scroll_layer.h"
#include "engine/core/state_archive.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/gui/detail/clip.h"

namespace engine {

namespace {
// Two keys, because decelerateStep() moves the content through setContentOffset(), which cancels
// the animation key; with one shared key the first inertia step would unschedule itself.
constexpr const char* kDecelerateKey = "scroll.decelerate";
constexpr const char* kAnimateKey = "scroll.animate";
} // namespace

RefPtr<ScrollLayer> ScrollLayer::create(Size viewSize, Node* container) {
    auto s = make<ScrollLayer>();
    // The view size comes first: setContainer() places the container by bounds(), which depend on
    // it.
    s->setViewSize(viewSize);
    if (container) s->setContainer(container);
    return s;
}

ScrollLayer::ScrollLayer() : container_(Node::create()) {
    setContentSize({});
    setTouchEnabled(true);
    addChild(container_);
}

ScrollLayer::~ScrollLayer() = default;

std::string ScrollLayer::describe() const {
    char buf[64];
    Vec2 o = contentOffset();
    std::snprintf(buf, sizeof buf, "offset=(%g,%g)", static_cast<double>(o.x), static_cast<double>(o.y));
    return buf;
}

void ScrollLayer::setContentSize(Size s) {
    Layer::setContentSize(s);
    if (container_) applyOffset(contentOffset());
}

void ScrollLayer::setContainer(Node* container) {
    if (!container) {
        log::warn("scroll: setContainer with a null container");
        return;
    }
    if (container->parent()) {
        log::warn("scroll: setContainer of a node that already has a parent");
        return;
    }
    // A running tween holds offsets worked out for the old container, so it must not move the new
    // one.
    tween_.stop();
    removeChild(container_.get());
    container_ = container;
    container_->setAnchorPoint({0, 0});
    addChild(container_);
    // Largest x and smallest y show the top-left corner. The position is set directly, so neither
    // onScrolled() nor the listener runs.
    container_->setPosition(bounds().max.x, bounds().min.y);
}

void ScrollLayer::setContainerSize(Size s) {
    container_->setContentSize(s);
    // With bounce the offset stays as it is and no hook runs; a caller that needs the new size
    // acted on sets the offset itself, as TableView::reloadData() does.
    if (!bounceable_) applyOffset(contentOffset());
}

Size ScrollLayer::containerSize() const { return container_->contentSize(); }

detail::ScrollBounds ScrollLayer::bounds() const {
    Size c = container_->contentSize();
    return detail::scrollBounds(viewSize(), {c.width * container_->scaleX(), c.height * container_->scaleY()});
}

Vec2 ScrollLayer::bounceMinOffset() const {
    Vec2 m = bounds().min;
    if (!bounceable_) return m;
    return m - Vec2{viewSize().width * detail::kBounceMargin, viewSize().height * detail::kBounceMargin};
}

Vec2 ScrollLayer::bounceMaxOffset() const {
    Vec2 m = bounds().max;
    if (!bounceable_) return m;
    return m + Vec2{viewSize().width * detail::kBounceMargin, viewSize().height * detail::kBounceMargin};
}

// ---- offset -----------------------------------------------------------------

void ScrollLayer::applyOffset(Vec2 offset) {
    if (!bounceable_) offset = bounds().clamp(offset);
    container_->setPosition(offset);
    onScrolled();
    if (listener_) {
        // The listener may release this layer or set another listener, so a copy is called with a
        // reference held.
        RefPtr<ScrollLayer> keep(this);
        auto call = listener_;
        call(this);
    }
}

void ScrollLayer::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, detail::kRelocateSeconds);
        return;
    }
    tween_.stop();
    unschedule(kAnimateKey);
    applyOffset(offset);
}

void ScrollLayer::setContentOffsetInDuration(Vec2 offset, float seconds) {
    // Also true for NaN. Passing false ends the mutual calls between the two setters.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    tween_.start(contentOffset(), offset, seconds);
    if (!isScheduled(kAnimateKey)) schedule(kAnimateKey, [this](float dt) { stepAnimation(dt); });
}

void ScrollLayer::stepAnimation(float dt) {
    if (!tween_.active()) {
        unschedule(kAnimateKey);
        return;
    }
    applyOffset(tween_.step(dt));
    if (tween_.active()) return;
    unschedule(kAnimateKey);
    onScrollingEnded();
}

void ScrollLayer::relocateContainer(bool animated) {
    Vec2 o = contentOffset(), to = bounds().clamp(o);
    if (to != o) setContentOffset(to, animated);
}

// ---- deceleration -----------------------------------------------------------

void ScrollLayer::startDeceleration() {
    decelerating_ = true;
    if (!isScheduled(kDecelerateKey)) schedule(kDecelerateKey, [this](float dt) { decelerateStep(dt); });
}

void ScrollLayer::stopDeceleration() {
    unschedule(kDecelerateKey);
    // Without this check a stop with no inertia running would report an end to the subclass.
    if (!decelerating_) return;
    decelerating_ = false;
    onDecelerationEnded();
}

void ScrollLayer::decelerateStep(float) {
    if (dragging_) {
        stopDeceleration();
        return;
    }
    // The move uses the distance before friction. With a factor of 0.95, a distance of 10 moves
    // the content by 10, then 9.5, and falls to 1 or below after 45 steps.
    Vec2 o = contentOffset() + distance_;
    distance_ = distance_ * detail::kInertiaFriction;
    setContentOffset(o);
    // Read back because a view without bounce has clamped it, which lands it exactly on a limit.
    o = contentOffset();
    Vec2 lo = bounceMinOffset(), hi = bounceMaxOffset();
    bool slow = std::fabs(distance_.x) <= detail::kInertiaStop && std::fabs(distance_.y) <= detail::kInertiaStop;
    bool atLimit = (scrollsX(direction_) && (o.x <= lo.x || o.x >= hi.x)) ||
                   (scrollsY(direction_) && (o.y <= lo.y || o.y >= hi.y));
    if (slow || atLimit) {
        stopDeceleration();
        relocateContainer(true);
    }
}

// ---- touches ----------------------------------------------------------------

bool ScrollLayer::containsPoint(Vec2 windowPoint) const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    Size s = viewSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(windowPoint));
}

bool ScrollLayer::onTouchBegan(Touch& touch) {
    // A second finger is refused while one is held; the same touch offered again keeps its start
    // point.
    if (touchId_ != -1) return touch.id == touchId_;
    if (!containsPoint(touch.location)) return false;
    touchId_ = touch.id;
    dragging_ = true;
    touchMoved_ = false;
    distance_ = {};
    start_ = last_ = convertToNodeSpace(touch.location);
    tween_.stop();
    unschedule(kAnimateKey);
    return true;
}

void ScrollLayer::onTouchMoved(Touch& touch) {
    if (touch.id != touchId_) return;
    // Measured in the layer's space, not the container's, which moves under the finger.
    Vec2 p = convertToNodeSpace(touch.location);
    if (!touchMoved_) {
        if (detail::onAxes(p - start_, {}, direction_).length() <= detail::kDragThreshold) return;
        // The move that crosses the threshold only starts the drag.
        touchMoved_ = true;
        // Taking the new point as the base keeps the content from jumping by the threshold.
        last_ = p;
        return;
    }
    Vec2 delta = detail::onAxes(p - last_, {}, direction_);
    last_ = p;
    distance_ = delta;
    Vec2 o = contentOffset() + delta;
    if (bounceable_) {
        Vec2 lo = bounceMinOffset(), hi = bounceMaxOffset();
        o = {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
    }
    setContentOffset(o);
}

void ScrollLayer::onTouchEnded(Touch& touch) {
    if (touch.id != touchId_) return;
    bool moved = touchMoved_;
    touchId_ = -1;
    // Must be false before inertia runs, or its first step would stop it.
    dragging_ = false;
    touchMoved_ = false;
    if (moved)
        startDeceleration();
    else
        relocateContainer(true);
}

void ScrollLayer::onTouchCancelled(Touch& touch) {
    if (touch.id != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
    relocateContainer(true);
}

void ScrollLayer::onExit() {
    // An id left here would make onTouchBegan() refuse every other touch after the layer returns.
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
    Layer::onExit();
}

void ScrollLayer::visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) {
    if (!isVisible()) return;
    if (!clip_) {
        Layer::visit(r, parentWorld, parentAlpha);
        return;
    }
    detail::beginBoxClip(r, parentWorld * nodeToParentTransform(), viewSize());
    Layer::visit(r, parentWorld, parentAlpha);
    r.endClip();
}

void ScrollLayer::visitState(StateArchive& a) {
    Layer::visitState(a);
    a.field("container", container_);
    a.field("direction", direction_);
    a.field("bounceable", bounceable_);
    a.field("clip", clip_);
    a.field("touchId", touchId_);
    a.field("dragging", dragging_);
    a.field("touchMoved", touchMoved_);
    a.field("decelerating", decelerating_);
    a.field("start", start_);
    a.field("last", last_);
    a.field("distance", distance_);
    a.field("tween", tween_);
    a.field("listener", listener_);
}

} // namespace engine
