// A layer that shows a container node through a view rectangle and scrolls
// it with a touch: the base of table views. The layer's content size is the
// view size (its bounding box is the view); the container's position in it
// is the content offset.
//
// Touches: touch enabled from creation (priority 0, swallowing). A touch that
// begins inside the shown view is claimed; offering the same touch again
// (another handler forwarding its began first) claims it without starting
// over. While a touch is held the view is "dragging"; once it has moved a few
// points the content follows it ("touch moved"). When the touch ends after
// such a move, the content decelerates: every frame decelerateStep() moves it
// by the last per-frame distance and slows that distance down (see
// decelerateStep). Subclasses change the rules by overriding the touch
// handlers (calling this class's versions for the scrolling) and the
// deceleration hooks. All motion runs on the frame clock.
//
// Bounce (on by default): the content may go past its ends by a fifth of the
// view and springs back; without it offsets are clamped to the ends.
#pragma once

#include <functional>
#include <string>

#include "engine/gui/detail/scroll_motion.h"
#include "engine/gui/scroll_direction.h"
#include "engine/scene/layer.h"

namespace engine {

class ScrollLayer : public Layer {
public:
    void visitState(StateArchive& a) override;
    // A null container gets an empty node.
    static RefPtr<ScrollLayer> create(Size viewSize, Node* container = nullptr);
    ScrollLayer();
    ~ScrollLayer() override;
    const char* kind() const override { return "ScrollLayer"; }
    std::string describe() const override;

    Size viewSize() const { return contentSize(); }
    void setViewSize(Size s) { setContentSize(s); }
    // The view size; the offset is checked (and cells laid out) again.
    void setContentSize(Size s) override;
    Node* container() const { return container_.get(); }
    // Replaces the container (anchor (0, 0), placed at the start offset).
    // A null one or one with a parent gives a log line.
    void setContainer(Node* container);
    void setContainerSize(Size s);
    Size containerSize() const;

    ScrollDirection direction() const { return direction_; }
    virtual void setDirection(ScrollDirection d) { direction_ = d; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool b) { bounceable_ = b; }
    bool isClippingToBounds() const { return clip_; }
    void setClippingToBounds(bool c) { clip_ = c; }

    // ---- offset --------------------------------------------------------------
    Vec2 contentOffset() const { return container_->position(); }
    // Without bounce the offset is clamped to [minContainerOffset,
    // maxContainerOffset]. Animated: a short move on the frame clock. Setting
    // an offset stops a move in progress.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    // The far end of the content showing / its start showing (see
    // engine/gui/detail/scroll_motion.h: smaller content hangs from the top-left).
    Vec2 minContainerOffset() const { return bounds().min; }
    Vec2 maxContainerOffset() const { return bounds().max; }

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    bool isDecelerating() const { return decelerating_; }
    bool isAnimating() const { return tween_.active(); }

    // Called after every change of the offset.
    void setScrollListener(std::function<void(ScrollLayer*)> listener) { listener_ = std::move(listener); }

    // ---- touches ---------------------------------------------------------------
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    // The id of the touch held on the view, -1 when none.
    int trackedTouch() const { return touchId_; }
    // The window point is inside the view and the view is shown.
    bool containsPoint(Vec2 windowPoint) const;

    void onExit() override;
    void visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) override;

protected:
    // One frame of inertia after a drag. The default: a touch held on the
    // view ends it; otherwise the content moves by the scroll distance, the
    // distance is multiplied by 0.95, and the inertia ends (and the content
    // springs back into its ends) once both components of the distance are
    // at most 1 point or the offset has reached the bounce limits on an axis
    // the view scrolls.
    virtual void decelerateStep(float dt);
    // After the inertia ended (stopDeceleration).
    virtual void onDecelerationEnded() {}
    // After every change of the offset (table views lay out their cells here).
    virtual void onScrolled() {}
    // After an animated change of the offset reached its end.
    virtual void onScrollingEnded() {}

    // The last per-frame move of a drag, then the inertia's.
    Vec2 scrollDistance() const { return distance_; }
    void setScrollDistance(Vec2 d) { distance_ = d; }
    void startDeceleration();
    void stopDeceleration();
    // The offsets inertia may reach: the ends widened by a fifth of the view
    // with bounce, the ends themselves without.
    Vec2 bounceMinOffset() const;
    Vec2 bounceMaxOffset() const;
    // Brings an offset past the ends back to them.
    void relocateContainer(bool animated);

private:
    detail::ScrollBounds bounds() const;
    void applyOffset(Vec2 offset);
    void stepAnimation(float dt);

    RefPtr<Node> container_;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true, clip_ = true;
    int touchId_ = -1;
    bool dragging_ = false, touchMoved_ = false, decelerating_ = false;
    Vec2 start_, last_, distance_;
    detail::OffsetTween tween_;
    std::function<void(ScrollLayer*)> listener_;
};

} // namespace engine
