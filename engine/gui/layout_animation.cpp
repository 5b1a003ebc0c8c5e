/*
 * Turns key-framed tracks into node properties. makeTrackAction wraps a track in a timed action,
 * whose update turns progress into a fractional frame and hands it to applyTrack, which works out
 * each property separately from the keys that set it. The action holds its own copy of the track,
 * so the layout data need not outlive it.
 */
#include "engine/gui/layout_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/composite_actions.h"
#include "engine/scene/node.h"

namespace engine {

int LayoutAnimation::lastFrame() const {
    int last = 0;
    for (const auto& t : tracks)
        if (!t.keys.empty()) last = std::max(last, t.keys.back().frame);
    return last;
}

float LayoutAnimation::duration() const {
    // Zero, negative and NaN rates fall back to 60, as in makeTrackAction, so length and playback
    // agree.
    float f = fps > 0 ? fps : 60;
    // Counting at least one frame keeps the length above zero: a lone key at frame 0 lasts 1/60 s
    // at 60 fps.
    return static_cast<float>(std::max(lastFrame(), 1)) / f;
}

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// The value of one property at a frame: held before its first key and after
// its last, linear between two keys that set it. `get` gives the property of
// a key, if set.
template <class T, class Get>
std::optional<T> valueAt(const std::vector<LayoutKey>& keys, float frame, Get get) {
    std::optional<T> before;
    float beforeFrame = 0;
    for (const auto& k : keys) {
        std::optional<T> v = get(k);
        // Keys that leave this property unset are passed over, so they do not interrupt the
        // interpolation between its neighbours.
        if (!v) continue;
        float kf = static_cast<float>(k.frame);
        if (kf <= frame) {
            before = v;
            beforeFrame = kf;
            continue;
        }
        if (!before) return v;
        // Values 10 at frame 0 and 20 at frame 30 give 15 at frame 15. Here kf is above frame and
        // beforeFrame is not, so the divisor cannot be zero.
        return lerp(*before, *v, (frame - beforeFrame) / (kf - beforeFrame));
    }
    return before;
}

// visible switches at its key's frame.
std::optional<bool> visibleAt(const std::vector<LayoutKey>& keys, float frame) {
    std::optional<bool> v;
    for (const auto& k : keys) {
        if (!k.visible) continue;
        // The first key that sets visible counts even when it lies ahead; later ones count once
        // reached. With false at 10 and true at 20, frame 5 gives false and frame 20 gives true.
        if (!v || static_cast<float>(k.frame) <= frame) v = k.visible;
        if (static_cast<float>(k.frame) > frame) break;
    }
    return v;
}

class TrackAction : public TimedAction {
public:
    TrackAction(LayoutTrack track, float fps, float duration)
        : TimedAction(duration), track_(std::move(track)), fps_(fps) {}
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        update(0);
    }
    void update(float t) override {
        // Progress 0.5 of 2 s at 30 fps is frame 30. When the duration outlasts this track's keys,
        // the last values are held to the end.
        if (target_) applyTrack(track_, t * duration() * fps_, *target_);
    }
    RefPtr<Action> clone() const override { return make<TrackAction>(track_, fps_, duration()); }

private:
    LayoutTrack track_;
    float fps_;
};

} // namespace

// A property that no key sets is left untouched on the node.
void applyTrack(const LayoutTrack& track, float frame, Node& node) {
    const auto& keys = track.keys;
    if (auto p = valueAt<Vec2>(keys, frame, [](const LayoutKey& k) { return k.position; })) node.setPosition(*p);
    if (auto s = valueAt<Vec2>(keys, frame, [](const LayoutKey& k) { return k.scale; })) node.setScale(s->x, s->y);
    if (auto r = valueAt<float>(keys, frame, [](const LayoutKey& k) { return k.rotation; })) node.setRotation(*r);
    auto opacityOf = [](const LayoutKey& k) -> std::optional<float> {
        if (!k.opacity) return std::nullopt;
        return static_cast<float>(*k.opacity);
    };
    // Rounding happens only after interpolation: halfway from 0 to 255 is 127.5, which becomes
    // 128.
    if (auto o = valueAt<float>(keys, frame, opacityOf)) node.setOpacity(static_cast<int>(std::lround(*o)));
    if (auto v = visibleAt(keys, frame)) node.setVisible(*v);
}

RefPtr<Action> makeTrackAction(const LayoutTrack& track, float fps, float duration, bool loop) {
    RefPtr<Action> a = make<TrackAction>(track, fps > 0 ? fps : 60, duration);
    if (loop) return RepeatForever::create(a);
    return a;
}

} // namespace engine
