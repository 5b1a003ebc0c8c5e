/*
 * Drags an inner panel inside the widget and keeps it moving by itself afterwards. One scheduled
 * callback, stepMotion(), drives both kinds of motion, the tween first and inertia only when no
 * tween is active, and unschedules itself when neither is left. Touches and offset setters just
 * stop or start these two states. Resting offsets are kept inside bounds(); with bounce a drag or
 * inertia may pass them, and relocate() starts the tween back.
 */
#include "engine/gui/scroll_view.h"
#include "engine/core/state_archive.h"

#include <cmath>
#include <cstdio>

#include "engine/gui/detail/clip.h"

namespace engine {

RefPtr<ScrollView> ScrollView::create(Size viewSize) {
    auto v = make<ScrollView>();
    v->setContentSize(viewSize);
    v->setInnerContainerSize(viewSize);
    return v;
}

ScrollView::ScrollView() : inner_(Panel::create()) {
    setAnchorPoint({0, 0});
    setTouchEnabled(true);
    addChild(inner_);
}

ScrollView::~ScrollView() = default;

std::string ScrollView::describe() const {
    char buf[64];
    Vec2 o = contentOffset();
    std::snprintf(buf, sizeof buf, "offset=(%g,%g)", static_cast<double>(o.x), static_cast<double>(o.y));
    return buf;
}

detail::ScrollBounds ScrollView::bounds() const {
    Size inner = inner_->contentSize();
    return detail::scrollBounds(contentSize(), {inner.width * inner_->scaleX(), inner.height * inner_->scaleY()});
}

void ScrollView::setInnerContainerSize(Size s) {
    // Read before the resize, since keepTop() needs the old height.
    float oldInner = inner_->contentSize().height;
    inner_->setContentSize(s);
    keepTop(contentSize().height, oldInner);
}

void ScrollView::onSizeChanged() {
    // contentSize() is already the new size here, so the previous height is kept in viewHeight_.
    float oldView = viewHeight_;
    viewHeight_ = contentSize().height;
    if (inner_) keepTop(oldView, inner_->contentSize().height);
}

void ScrollView::keepTop(float oldViewHeight, float oldInnerHeight) {
    Vec2 o = contentOffset();
    // For a view 100 high, an inner height going from 300 to 400 and y = -150: fromTop = 100 -
    // (-150 + 300) = -50, and the new y = 100 - 400 + 50 = -250. What was at the view's top edge
    // stays there.
    float fromTop = oldViewHeight - (o.y + oldInnerHeight);
    o.y = contentSize().height - inner_->contentSize().height - fromTop;
    // Motion aimed at the old size would pull the content away, so it ends here.
    tween_.stop();
    inertia_ = false;
    inner_->setPosition(bounds().clamp(o));
}

void ScrollView::setContentOffset(Vec2 offset, float seconds) {
    inertia_ = false;
    // Clamped even with bounce, so a tween started here comes to rest inside the bounds.
    Vec2 to = bounds().clamp(offset);
    if (seconds > 0) {
        tween_.start(contentOffset(), to, seconds);
        startMotion();
    } else {
        tween_.stop();
        inner_->setPosition(to);
    }
}

// ---- touches ----------------------------------------------------------------

bool ScrollView::handleTouchBegan(Touch& touch) {
    if (touchId_ != -1 && touchId_ != touch.id) return false;
    Widget::handleTouchBegan(touch);
    touchId_ = touch.id;
    dragging_ = false;
    inertia_ = false;
    // The callback stays scheduled; with nothing to move, its next run removes it.
    tween_.stop();
    velocity_ = {};
    start_ = last_ = convertToNodeSpace(touch.location);
    return true;
}

void ScrollView::handleTouchMoved(Touch& touch) {
    if (touch.id != touchId_) return;
    Widget::handleTouchMoved(touch);
    Vec2 p = convertToNodeSpace(touch.location);
    if (!dragging_) {
        Vec2 moved = detail::onAxes(p - start_, {}, direction_);
        if (moved.length() <= detail::kDragThreshold) return;
        // This move goes on with last_ still at the start point, so the content catches up the
        // whole distance, threshold included.
        dragging_ = true;
    }
    Vec2 delta = detail::onAxes(p - last_, {}, direction_);
    last_ = p;
    velocity_ = delta;
    detail::ScrollBounds b = bounds();
    if (bounce_) b = b.widened({contentSize().width * detail::kBounceMargin, contentSize().height * detail::kBounceMargin});
    inner_->setPosition(b.clamp(contentOffset() + delta));
}

void ScrollView::handleTouchEnded(Touch& touch) {
    if (touch.id != touchId_) return;
    Widget::handleTouchEnded(touch);
    letGo();
}

void ScrollView::handleTouchCancelled(Touch& touch) {
    if (touch.id != touchId_) return;
    Widget::handleTouchCancelled(touch);
    // Without speed letGo() skips inertia and only brings the content back inside.
    velocity_ = {};
    letGo();
}

void ScrollView::letGo() {
    bool dragged = dragging_;
    touchId_ = -1;
    dragging_ = false;
    if (dragged && (std::fabs(velocity_.x) > detail::kInertiaStop || std::fabs(velocity_.y) > detail::kInertiaStop)) {
        inertia_ = true;
        startMotion();
    } else {
        relocate();
    }
}

// ---- motion -----------------------------------------------------------------

void ScrollView::relocate() {
    Vec2 o = contentOffset(), to = bounds().clamp(o);
    if (to == o) return;
    tween_.start(o, to, detail::kRelocateSeconds);
    startMotion();
}

void ScrollView::startMotion() {
    if (!isScheduled(kMotionKey)) schedule(kMotionKey, [this](float dt) { stepMotion(dt); });
}

void ScrollView::stepMotion(float dt) {
    if (tween_.active()) {
        inner_->setPosition(tween_.step(dt));
    } else if (inertia_) {
        detail::ScrollBounds b = bounds();
        if (bounce_) b = b.widened({contentSize().width * detail::kBounceMargin, contentSize().height * detail::kBounceMargin});
        Vec2 o = contentOffset() + velocity_;
        velocity_ = velocity_ * detail::kInertiaFriction;
        // Running past the range ends inertia at once: the zero speed passes the test below, and
        // relocate() springs the content back from the clamped offset.
        if (!b.contains(o)) velocity_ = {};
        inner_->setPosition(b.clamp(o));
        if (std::fabs(velocity_.x) <= detail::kInertiaStop && std::fabs(velocity_.y) <= detail::kInertiaStop) {
            inertia_ = false;
            relocate();
        }
    }
    // relocate() may just have started a tween, so this is tested last and the callback goes on
    // for it.
    if (!tween_.active() && !inertia_) unschedule(kMotionKey);
}

// ---- drawing ----------------------------------------------------------------

void ScrollView::draw(Renderer& r, const AffineTransform& world, float alpha) {
    drawBackground(r, world, contentSize(), color(), alpha, fill_, background_);
}

void ScrollView::visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) {
    if (!isVisible()) return;
    if (!clip_) {
        Widget::visit(r, parentWorld, parentAlpha);
        return;
    }
    // The transform passed in is the parent's, so this node's own is multiplied on to place the
    // box.
    detail::beginBoxClip(r, parentWorld * nodeToParentTransform(), contentSize());
    Widget::visit(r, parentWorld, parentAlpha);
    r.endClip();
}

void ScrollView::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("inner", inner_);
    a.field("direction", direction_);
    a.field("bounce", bounce_);
    a.field("clip", clip_);
    a.field("touchId", touchId_);
    a.field("dragging", dragging_);
    a.field("inertia", inertia_);
    a.field("start", start_);
    a.field("last", last_);
    a.field("velocity", velocity_);
    a.field("tween", tween_);
    a.field("background", background_);
    a.field("fill", fill_);
    a.field("viewHeight", viewHeight_);
}

} // namespace engine
