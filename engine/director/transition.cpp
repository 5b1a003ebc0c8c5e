/*
 * Runs a scene change as a scene of its own. Entering it blocks new touches, starts the incoming
 * scene and schedules a timer; when the time is up it asks the director for the incoming scene.
 * Leaving it unblocks touches and shuts down whichever scenes it still holds. Drawing goes through
 * an overridable step that gets the progress, which the fade uses to pick a scene and cover it
 * with colour.
 */
#include "engine/director/transition.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/backend/renderer.h"
#include "engine/core/log.h"
#include "engine/director/director.h"

namespace engine {

Transition::Transition(float duration, Scene* in) : in_(in), duration_(duration) {
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(duration_ >= 0)) {
        log::warn("transition: duration %g taken as 0", static_cast<double>(duration));
        duration_ = 0;
    }
}

float Transition::progress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    return duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f;
}

void Transition::setOutScene(Scene* out) { out_ = out; }

void Transition::onEnter() {
    Scene::onEnter();
    elapsed_ = 0;
    finished_ = false;
    director().touchDispatcher().setEnabled(false);
    if (out_) out_->onExitTransitionStarted();
    if (in_) in_->onEnter();
    schedule("transition", [this](float dt) {
        elapsed_ += dt;
        // The small tolerance keeps rounding in the summed frame times from costing one more
        // frame. A zero duration finishes on the first timer call, not inside onEnter.
        if (elapsed_ + kActionTimeEpsilon >= duration_) finish();
    });
}

// Asks the director to hand over to the in scene, unless another scene was
// asked for meanwhile (then that one replaces the whole transition).
void Transition::finish() {
    if (finished_) return;
    finished_ = true;
    unschedule("transition");
    Director& d = director();
    if (!d.nextScene() && in_) d.replaceScene(in_.get());
}

// Whatever is still attached exits: the out scene always; the in scene only
// when the transition was replaced before it finished (the director detaches
// it on a normal hand-over).
void Transition::onExit() {
    Scene::onExit();
    director().touchDispatcher().setEnabled(true);
    // Moving the scene into a local keeps it alive through its last callbacks while the transition
    // lets go of it.
    if (RefPtr<Scene> out = std::move(out_)) {
        out->onExit();
        out->cleanup();
    }
    if (RefPtr<Scene> in = std::move(in_)) {
        // The out scene got this call when the transition began; the in scene has not had it yet,
        // so it comes before onExit here.
        in->onExitTransitionStarted();
        in->onExit();
        in->cleanup();
    }
}

void Transition::cleanup() { Scene::cleanup(); }

void Transition::visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) {
    if (!isVisible()) return;
    // The node's own opacity scales the inherited alpha: 128 under a parent alpha of 1 gives about
    // 0.5.
    drawTransition(r, parentWorld * nodeToParentTransform(), parentAlpha * (opacity() / 255.0f), progress());
}

void Transition::drawTransition(Renderer& r, const AffineTransform& world, float alpha, float) {
    drawScene(in_.get(), r, world, alpha);
}

void Transition::drawScene(Scene* s, Renderer& r, const AffineTransform& world, float alpha) {
    if (s) s->visit(r, world, alpha);
}

// ---- fade -----------------------------------------------------------------

RefPtr<FadeTransition> FadeTransition::create(float duration, Scene* scene, Color3 color) {
    if (!scene) {
        log::warn("transition: fade to a null scene");
        return nullptr;
    }
    return make<FadeTransition>(duration, scene, color);
}

void FadeTransition::drawTransition(Renderer& r, const AffineTransform& world, float alpha, float p) {
    // Cover rises to 1 at the midpoint and falls again: p = 0.25 gives 0.5 over the out scene, p =
    // 0.5 gives 1 and p = 0.75 gives 0.5 over the in scene. The scenes swap while the colour is at
    // full cover.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    drawScene(p < 0.5f ? outScene() : inScene(), r, world, alpha);
    Size s = director().windowSize();
    const Vec2 pts[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    PolygonCommand c;
    c.points = pts;
    c.count = 4;
    c.transform = world;
    // Clamped before the conversion to a byte; a product of 0.5 gives 127.5, which rounds to 128.
    c.fill = Color4(color_, static_cast<uint8_t>(std::lround(std::clamp(cover * alpha, 0.0f, 1.0f) * 255.0f)));
    if (c.fill.a > 0) r.drawPolygon(c);
}

void Transition::visitState(StateArchive& a) {
    Scene::visitState(a);
    a.field("in", in_);
    a.field("out", out_);
    a.field("duration", duration_);
    a.field("elapsed", elapsed_);
    a.field("finished", finished_);
}

void FadeTransition::visitState(StateArchive& a) {
    Transition::visitState(a);
    a.field("color", color_);
}

} // namespace engine
