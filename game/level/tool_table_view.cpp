#include "game/level/tool_table_view.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFriction = 0.95f;
constexpr float kStopBelow = 1;
} // namespace

engine::RefPtr<ToolTableView> ToolTableView::create(engine::TableViewDataSource* source,
                                                    engine::TableViewDelegate* delegate) {
    auto strip = engine::make<ToolTableView>();
    strip->setViewSize({640, 80});
    strip->setDirection(engine::ScrollDirection::Horizontal);
    strip->setDataSource(source);
    strip->setDelegate(delegate);
    strip->reloadData();
    return strip;
}

void ToolTableView::onTouchEnded(engine::Touch& touch) {
    if (touch.id == trackedTouch() && touchedCell()) {
        engine::RefPtr<engine::TableViewCell> cell(touchedCell());
        forgetTouchedCell();
        engine::Vec2 at = parent() ? parent()->convertToNodeSpace(touch.location) : touch.location;
        if (delegate() && boundingBox().containsPoint(at)) {
            engine::RefPtr<ToolTableView> keep(this); // the delegate may reload or remove the strip
            delegate()->cellUnhighlighted(this, cell.get());
            delegate()->cellTouched(this, cell.get());
        }
    }
    engine::ScrollLayer::onTouchEnded(touch);
}

float ToolTableView::restingX(float x, float minX, float maxX) {
    int at = static_cast<int>(std::clamp(x, minX, maxX));
    if (at % 100 == 0) return static_cast<float>(at);
    int rest = ((at - 50) / 100) * 100;
    if (static_cast<float>(rest) < minX) rest += 100;
    return static_cast<float>(rest);
}

// One frame of the glide: the content moves by the last distance, which
// shrinks by 5 % a frame; it stops when the distance is at most 1 or the
// offset has reached the bounce limits.
void ToolTableView::decelerateStep(float) {
    if (isDragging()) {
        stopDeceleration();
        return;
    }
    engine::Vec2 d = scrollDistance();
    engine::Vec2 to = contentOffset() + d;
    setScrollDistance(d * kFriction);
    setContentOffset(to);
    engine::Vec2 o = contentOffset();
    d = scrollDistance();
    bool slow = std::fabs(d.x) <= kStopBelow && std::fabs(d.y) <= kStopBelow;
    bool atLimit = o.x <= bounceMinOffset().x || o.x >= bounceMaxOffset().x;
    if (!slow && !atLimit) return;
    stopDeceleration();
    float lo = minContainerOffset().x, hi = maxContainerOffset().x;
    engine::Vec2 rest(restingX(o.x, lo, hi), o.y);
    if (rest == o) return;
    // Back from past an end it glides; inside the ends it jumps.
    setContentOffset(rest, o.x < lo || o.x > hi);
}
