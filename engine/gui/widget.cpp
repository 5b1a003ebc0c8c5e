/*
 * Turns the touches handed to a widget into listener reports and keeps its highlight in step. The
 * four touch handlers set highlighted_ first and then call report(), so a listener already sees
 * the new state. canTakeTouches() and hitTest() are asked again on moves and on release, because
 * the widget or an ancestor may have changed since the touch began. The size follows the picture
 * through adaptSize() until setContentSize() fixes it.
 */
#include "engine/gui/widget.h"
#include "engine/core/state_archive.h"

namespace engine {

const char* touchEventName(TouchEventType type) {
    switch (type) {
    case TouchEventType::Began: return "began";
    case TouchEventType::Moved: return "moved";
    case TouchEventType::Ended: return "ended";
    case TouchEventType::Cancelled: return "cancelled";
    }
    return "?";
}

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

std::string Widget::describe() const {
    std::string s;
    if (touchEnabled_) s += "touch";
    if (!enabled_) s += s.empty() ? "disabled" : " disabled";
    if (!bright_) s += s.empty() ? "dim" : " dim";
    return s;
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // Only the flag is cleared here; the listener gets no report from this call.
    if (!enabled) highlighted_ = false;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
}

bool Widget::hitTest(Vec2 windowPoint) const {
    Size s = contentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(windowPoint));
}

bool Widget::canTakeTouches() const {
    if (!touchEnabled_) return false;
    // The walk starts at the widget itself. Plain nodes on the way up can only block by being
    // hidden, widgets also by being disabled.
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible()) return false;
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && !w->enabled_) return false;
    }
    return true;
}

bool Widget::handleTouchBegan(Touch&) {
    highlighted_ = true;
    report(TouchEventType::Began);
    return true;
}

void Widget::handleTouchMoved(Touch& touch) {
    highlighted_ = canTakeTouches() && hitTest(touch.location);
    report(TouchEventType::Moved);
}

void Widget::handleTouchEnded(Touch& touch) {
    // A widget hidden or disabled during the touch ends in Cancelled, even when the release point
    // is inside its box.
    bool inside = canTakeTouches() && hitTest(touch.location);
    highlighted_ = false;
    report(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::handleTouchCancelled(Touch&) {
    highlighted_ = false;
    report(TouchEventType::Cancelled);
}

void Widget::report(TouchEventType type) {
    if (!listener_) return;
    // The listener may drop the last reference to this widget or replace
    // itself; both stay alive for the call.
    RefPtr<Widget> keep(this);
    TouchListener call = listener_;
    call(this, type);
}

Widget* Widget::findWidget(const std::string& name) { return findWidgetIn(this, name); }

Widget* findWidgetIn(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) {
        // A plain node with the right name does not end the search; its children are still looked
        // through.
        if (auto* w = dynamic_cast<Widget*>(root)) return w;
    }
    for (const auto& c : root->children())
        if (Widget* w = findWidgetIn(c.get(), name)) return w;
    return nullptr;
}

void Widget::setContentSize(Size s) {
    fixedSize_ = true;
    Node::setContentSize(s);
    onSizeChanged();
}

void Widget::adaptSize(Size s) {
    if (fixedSize_) return;
    // Node's version is called directly, since Widget's own would set fixedSize_ and stop later
    // pictures from changing the size.
    Node::setContentSize(s);
    onSizeChanged();
}

void Widget::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("listener", listener_);
    a.field("touchEnabled", touchEnabled_);
    a.field("enabled", enabled_);
    a.field("bright", bright_);
    a.field("highlighted", highlighted_);
    a.field("fixedSize", fixedSize_);
}

} // namespace engine
