// The base of the GUI widgets: a node with a box that can take touches.
//
// Touches reach widgets through their GUI layer (engine/gui/gui_layer.h),
// which finds the front-most widget under a touch that is touch enabled,
// enabled and shown (every ancestor visible and enabled, the point inside
// every clipping scroll or page view above it) and hands it the touch. The
// widget reports began, moved, ended and cancelled to its listener: ended
// when the touch is released on the widget, cancelled when it is released
// elsewhere or taken away (the widget was hidden or disabled meanwhile, a
// scroll view above it started dragging, the touch was cancelled). Screens
// act on ended.
//
// Children sit in the widget's node space, origin at its bottom-left corner.
// A widget whose size was never set follows its picture's size; setting the
// content size fixes it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/scene/node.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

const char* touchEventName(TouchEventType type);

class Widget : public Node {
public:
    void visitState(StateArchive& a) override;
    using TouchListener = std::function<void(Widget* sender, TouchEventType type)>;

    Widget();
    const char* kind() const override { return "Widget"; }
    std::string describe() const override;

    // ---- touch state --------------------------------------------------------
    // Whether the widget takes touches at all (default depends on the kind).
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    // A disabled widget and everything inside it take no touch; disabled
    // buttons show their disabled picture.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Bright or dim: only how the widget looks (buttons show the disabled
    // picture when dim).
    bool isBright() const { return bright_; }
    void setBright(bool bright) { bright_ = bright; }
    // True while a touch that began on the widget is on it.
    bool isHighlighted() const { return highlighted_; }

    // Replaces the listener; an empty function removes it. The listener may
    // remove the widget or replace the scene.
    void setTouchListener(TouchListener listener) { listener_ = std::move(listener); }

    // Whether a window point lies on the widget's box (world transform).
    virtual bool hitTest(Vec2 windowPoint) const;
    // The widget and its ancestors are visible, no widget among them is
    // disabled, and the widget is touch enabled.
    bool canTakeTouches() const;

    // ---- touch handling ------------------------------------------------------
    // Called by the GUI layer, or by a screen that forwards its own touches to
    // a widget (a page view dragged from a screen's handler). Began claims the
    // touch when it returns true. Overrides call the base version, which keeps
    // the highlight and reports to the listener.
    virtual bool handleTouchBegan(Touch& touch);
    virtual void handleTouchMoved(Touch& touch);
    virtual void handleTouchEnded(Touch& touch);
    virtual void handleTouchCancelled(Touch& touch);

    // Scroll and page views see the touches of the widgets inside them as
    // well, and take a touch over once it becomes a drag.
    virtual bool isScrollContainer() const { return false; }
    // True while the container is dragging its content with a touch.
    virtual bool isDraggingContent() const { return false; }
    // Whether points outside the box hide the widget's descendants.
    virtual bool clipsChildren() const { return false; }

    // ---- lookup --------------------------------------------------------------
    // The first widget with the name in this subtree, this widget included,
    // depth-first in draw order; null when none (no log line).
    Widget* findWidget(const std::string& name);
    template <class T>
    T* findWidgetAs(const std::string& name) { return dynamic_cast<T*>(findWidget(name)); }

    // ---- size ----------------------------------------------------------------
    void setContentSize(Size s) override;
    // Whether the size was set (and no longer follows the picture).
    bool hasFixedSize() const { return fixedSize_; }

protected:
    // Follows a new picture's size unless the size is fixed.
    void adaptSize(Size s);
    virtual void onSizeChanged() {}
    void report(TouchEventType type);

private:
    TouchListener listener_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool fixedSize_ = false;
};

// The first widget with the name under `root` (root included), depth-first in
// draw order, through nodes that are not widgets as well; null when none.
Widget* findWidgetIn(Node* root, const std::string& name);

} // namespace engine
