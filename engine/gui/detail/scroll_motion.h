// Offset maths shared by the scroll view widget, the page view and the
// scroll layer under table views. Internal to the GUI room; promises nothing.
//
// The content offset is the content node's position in the view (its anchor
// is its bottom-left corner). Content larger than the view scrolls between
// `min` (its far end showing) and `max`; content smaller than the view hangs
// from the view's top-left corner.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/geometry.h"
#include "engine/gui/scroll_direction.h"

namespace engine::detail {

// The distance a touch travels before it counts as a drag, in points.
inline constexpr float kDragThreshold = 8;
// How far bouncing content may go past its ends, as a fraction of the view.
inline constexpr float kBounceMargin = 0.2f;
// Inertia: the per-frame distance is multiplied by this each frame and the
// motion ends once it is at most kInertiaStop points.
inline constexpr float kInertiaFriction = 0.95f;
inline constexpr float kInertiaStop = 1;
// Springing back into the bounds.
inline constexpr float kRelocateSeconds = 0.2f;

struct ScrollBounds {
    Vec2 min, max;
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 clamp(Vec2 p) const { return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)}; }
    ScrollBounds widened(Vec2 by) const { return {min - by, max + by}; }
};

inline ScrollBounds scrollBounds(Size view, Size content) {
    ScrollBounds b;
    b.min.x = std::min(0.0f, view.width - content.width);
    b.max.x = 0;
    b.min.y = view.height - content.height;
    b.max.y = std::max(b.min.y, 0.0f);
    return b;
}

// Keeps the axes the view does not scroll at their value in `keep`.
inline Vec2 onAxes(Vec2 moved, Vec2 keep, ScrollDirection d) {
    return {scrollsX(d) ? moved.x : keep.x, scrollsY(d) ? moved.y : keep.y};
}

// A linear move of an offset over a duration, stepped by the frame's dt.
class OffsetTween {
public:
    void start(Vec2 from, Vec2 to, float seconds) {
        from_ = from;
        to_ = to;
        duration_ = std::max(seconds, 0.0f);
        elapsed_ = 0;
        active_ = true;
    }
    void stop() { active_ = false; }
    bool active() const { return active_; }
    Vec2 target() const { return to_; }
    // The offset after dt more seconds; the tween ends on reaching its target.
    Vec2 step(float dt) {
        elapsed_ += dt;
        if (duration_ <= 0 || elapsed_ + 1e-6f >= duration_) {
            active_ = false;
            return to_;
        }
        float t = elapsed_ / duration_;
        return from_ + (to_ - from_) * t;
    }

private:
    Vec2 from_, to_;
    float duration_ = 0, elapsed_ = 0;
    bool active_ = false;
};

} // namespace engine::detail
