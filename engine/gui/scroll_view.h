// A clipped view onto an inner container that a touch drags. The container
// (a panel, anchor (0, 0)) holds the content; its position in the view is
// the content offset. Content larger than the view scrolls along the
// direction between its ends; smaller content hangs from the view's top-left
// corner, where new content starts too.
//
// A drag that starts on a widget inside the view takes the touch over once
// it has moved a few points (the widget gets cancelled). After a drag the
// content keeps moving and slows down on the frame clock; with bounce the
// content may be dragged past its ends and springs back. Anchor (0, 0);
// touch enabled.
#pragma once

#include <optional>
#include <string>

#include "engine/gui/detail/picture.h"
#include "engine/gui/detail/scroll_motion.h"
#include "engine/gui/panel.h"
#include "engine/gui/scroll_direction.h"
#include "engine/gui/widget.h"

namespace engine {

class ScrollView : public Widget {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<ScrollView> create(Size viewSize = {});
    ScrollView();
    ~ScrollView() override;
    const char* kind() const override { return "ScrollView"; }
    std::string describe() const override;

    // Add the content here. The view keeps it.
    Panel* innerContainer() const { return inner_.get(); }
    // The content keeps its distance from the view's top-left corner.
    void setInnerContainerSize(Size s);
    Size innerContainerSize() const { return inner_->contentSize(); }

    ScrollDirection direction() const { return direction_; }
    void setDirection(ScrollDirection d) { direction_ = d; }
    bool isBounceEnabled() const { return bounce_; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isClippingEnabled() const { return clip_; }
    void setClippingEnabled(bool c) { clip_ = c; }

    // ---- offset --------------------------------------------------------------
    Vec2 contentOffset() const { return inner_->position(); }
    // Clamped into the bounds; animated moves take `seconds` on the frame clock.
    void setContentOffset(Vec2 offset, float seconds = 0);
    void moveContentBy(Vec2 delta, float seconds = 0) { setContentOffset(contentOffset() + delta, seconds); }
    Vec2 minOffset() const { return bounds().min; }
    Vec2 maxOffset() const { return bounds().max; }
    void jumpToTop() { setContentOffset({contentOffset().x, minOffset().y}); }
    void jumpToBottom() { setContentOffset({contentOffset().x, maxOffset().y}); }
    void jumpToLeft() { setContentOffset({maxOffset().x, contentOffset().y}); }
    void jumpToRight() { setContentOffset({minOffset().x, contentOffset().y}); }
    void scrollToTop(float seconds) { setContentOffset({contentOffset().x, minOffset().y}, seconds); }
    void scrollToBottom(float seconds) { setContentOffset({contentOffset().x, maxOffset().y}, seconds); }
    // Moving by itself: after a drag, springing back or an animated offset.
    bool isMoving() const { return inertia_ || tween_.active(); }

    void setBackgroundPicture(const std::string& picture) { background_.load(picture); }
    void setBackgroundColor(std::optional<Color4> color) { fill_ = color; }

    // ---- touches ---------------------------------------------------------------
    bool handleTouchBegan(Touch& touch) override;
    void handleTouchMoved(Touch& touch) override;
    void handleTouchEnded(Touch& touch) override;
    void handleTouchCancelled(Touch& touch) override;
    bool isScrollContainer() const override { return true; }
    bool isDraggingContent() const override { return dragging_; }
    bool clipsChildren() const override { return clip_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;
    void visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) override;

protected:
    void onSizeChanged() override;

private:
    detail::ScrollBounds bounds() const;
    void letGo();
    void relocate();
    void startMotion();
    void stepMotion(float dt);
    // Keeps the content's distance from the view's top edge across a size change.
    void keepTop(float oldViewHeight, float oldInnerHeight);

    static constexpr const char* kMotionKey = "gui.scroll";

    RefPtr<Panel> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = false, clip_ = true;
    int touchId_ = -1;
    bool dragging_ = false, inertia_ = false;
    Vec2 start_, last_, velocity_;
    detail::OffsetTween tween_;
    detail::Picture background_;
    std::optional<Color4> fill_;
    float viewHeight_ = 0;
};

} // namespace engine
