/*
 * Changes node properties over time. On start, each action reads the state it needs from the
 * target, and update computes the value for progress t from that stored start instead of adding to
 * the last frame, so frame rate does not build up error. The \"To\" kinds for move, jump and
 * rotate reuse the update of their \"By\" base and only work out a different delta at start.
 * Clones are made from the creation parameters, not from the state of a run.
 */
#include "engine/actions/interval_actions.h"
#include "engine/core/state_archive.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

// ---- move -----------------------------------------------------------------

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return make<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Read at start, not at creation, so a move placed later in a sequence sets off from where the
    // earlier parts left the node.
    start_ = target->position();
}

// Sets the position outright from start_, so other changes to the position made during the move
// are overwritten.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<Action> MoveBy::clone() const { return make<MoveBy>(duration(), delta_); }
RefPtr<Action> MoveBy::reverse() const { return make<MoveBy>(duration(), -delta_); }

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) { return make<MoveTo>(duration, position); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_, so the base must run first. From (10, 0) to (30, 0) the delta is (20, 0), and
    // MoveBy::update does the rest.
    delta_ = end_ - start_;
}

// Copies the end point, not delta_, which depends on where the target stood when this run began.
RefPtr<Action> MoveTo::clone() const { return make<MoveTo>(duration(), end_); }
RefPtr<Action> MoveTo::reverse() const { return noReverse("MoveTo"); }

// ---- jump -----------------------------------------------------------------

RefPtr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

// At least one jump is needed: with zero, f would stay 0 in update and the node would not rise.
JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : TimedAction(duration), delta_(delta), height_(height), jumps_(jumps) {
    if (jumps_ < 1) {
        log::warn("action: jump count %d taken as 1", jumps);
        jumps_ = 1;
    }
}

void JumpBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->position();
}

// Each hop is the parabola 4h * f * (1 - f) over its fraction f.
void JumpBy::update(float t) {
    if (!target_) return;
    // The fraction within the current hop. With 2 jumps and t = 0.25, f is 0.5 and the height term
    // is 4 * 0.5 * 0.5 = 1 times height_. At t = 1, f wraps to 0, so the node lands exactly on
    // start plus delta.
    float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float y = height_ * 4 * f * (1 - f) + delta_.y * t;
    target_->setPosition(start_ + Vec2{delta_.x * t, y});
}

RefPtr<Action> JumpBy::clone() const { return make<JumpBy>(duration(), delta_, height_, jumps_); }
// Only the travel is negated; the hops keep their height, so the way back also arcs in the same
// direction.
RefPtr<Action> JumpBy::reverse() const { return make<JumpBy>(duration(), -delta_, height_, jumps_); }

RefPtr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the empty delta given to the base constructor, once the base has read start_.
    delta_ = end_ - start_;
}

RefPtr<Action> JumpTo::clone() const { return make<JumpTo>(duration(), end_, height_, jumps_); }
RefPtr<Action> JumpTo::reverse() const { return noReverse("JumpTo"); }

// ---- scale ----------------------------------------------------------------

RefPtr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) { return make<ScaleBy>(duration, sx, sy); }

void ScaleBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    // The end is a product of the start scale: a node at 2 with factor 1.5 goes to 3. Update then
    // moves in a straight line between the two.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void ScaleBy::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

RefPtr<Action> ScaleBy::clone() const { return make<ScaleBy>(duration(), byX_, byY_); }

RefPtr<Action> ScaleBy::reverse() const {
    // A factor of 2 reverses to 0.5, but a zero factor has no inverse and would divide by zero
    // below.
    if (byX_ == 0 || byY_ == 0) return noReverse("ScaleBy with a zero factor");
    return make<ScaleBy>(duration(), 1 / byX_, 1 / byY_);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }

// Calls TimedAction directly and not ScaleBy, because here byX_ and byY_ are the final scales
// themselves and must not be multiplied by the start scale.
void ScaleTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    endX_ = byX_;
    endY_ = byY_;
}

RefPtr<Action> ScaleTo::clone() const { return make<ScaleTo>(duration(), byX_, byY_); }
RefPtr<Action> ScaleTo::reverse() const { return noReverse("ScaleTo"); }

// ---- rotate ---------------------------------------------------------------

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) { return make<RotateBy>(duration, degrees); }

void RotateBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + by_ * t);
}

RefPtr<Action> RotateBy::clone() const { return make<RotateBy>(duration(), by_); }
RefPtr<Action> RotateBy::reverse() const { return make<RotateBy>(duration(), -by_); }

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) { return make<RotateTo>(duration, degrees); }

// The start is re-expressed as the same angle seen from the target, so the
// action ends on the target value itself (10, not 370): game code compares
// angles it set.
void RotateTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // fmod keeps the sign, so diff lies between -360 and 360 and one correction is enough. From
    // 350 to 10, diff is -340, then 20; start_ becomes -10 and the turn ends at 10. A difference
    // of exactly 180 is left as it is.
    float diff = std::fmod(to_ - target->rotation(), 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    by_ = diff;
    start_ = to_ - diff;
}

RefPtr<Action> RotateTo::clone() const { return make<RotateTo>(duration(), to_); }
RefPtr<Action> RotateTo::reverse() const { return noReverse("RotateTo"); }

// ---- fade -----------------------------------------------------------------

RefPtr<FadeTo> FadeTo::create(float duration, int opacity) { return make<FadeTo>(duration, opacity); }

FadeTo::FadeTo(float duration, int opacity) : TimedAction(duration), to_(opacity) {
    if (opacity < 0 || opacity > 255) {
        log::warn("action: fade opacity %d outside 0..255, clamped", opacity);
        to_ = opacity < 0 ? 0 : 255;
    }
}

void FadeTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    from_ = target->opacity();
}

void FadeTo::update(float t) {
    // Adding 0.5 before the cast rounds to the nearest integer instead of cutting off: halfway
    // from 0 to 255 gives 127.5 + 0.5 = 128, and the end gives 255.
    if (target_) target_->setOpacity(static_cast<int>(static_cast<float>(from_) + static_cast<float>(to_ - from_) * t + 0.5f));
}

RefPtr<Action> FadeTo::clone() const { return make<FadeTo>(duration(), to_); }
RefPtr<Action> FadeTo::reverse() const { return noReverse("FadeTo"); }

RefPtr<FadeIn> FadeIn::create(float duration) { return make<FadeIn>(duration); }

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Set after the base call, which stores the target's current opacity in from_ and would
    // otherwise overwrite this.
    from_ = 0;
}

RefPtr<Action> FadeIn::clone() const { return make<FadeIn>(duration()); }
RefPtr<Action> FadeIn::reverse() const { return make<FadeOut>(duration()); }

RefPtr<FadeOut> FadeOut::create(float duration) { return make<FadeOut>(duration); }

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow the base call for the same reason as in FadeIn: the fade begins at full opacity.
    from_ = 255;
}

RefPtr<Action> FadeOut::clone() const { return make<FadeOut>(duration()); }
RefPtr<Action> FadeOut::reverse() const { return make<FadeIn>(duration()); }

// ---- delay ----------------------------------------------------------------

RefPtr<Delay> Delay::create(float duration) { return make<Delay>(duration); }
RefPtr<Action> Delay::clone() const { return make<Delay>(duration()); }
// Waiting is the same in both directions, so a reversed sequence keeps its pauses.
RefPtr<Action> Delay::reverse() const { return clone(); }

// The start point is recorded too, because update computes positions from it and a move in
// progress could not go on without it.
void MoveBy::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("delta", delta_);
    a.field("start", start_);
}

void MoveTo::visitState(StateArchive& a) {
    MoveBy::visitState(a);
    a.field("end", end_);
}

void JumpBy::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("delta", delta_);
    a.field("start", start_);
    a.field("height", height_);
    a.field("jumps", jumps_);
}

void JumpTo::visitState(StateArchive& a) {
    JumpBy::visitState(a);
    a.field("end", end_);
}

// Serves ScaleTo as well. The end scales are stored because the two classes derive them
// differently from the same factors.
void ScaleBy::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("byX", byX_);
    a.field("byY", byY_);
    a.field("startX", startX_);
    a.field("startY", startY_);
    a.field("endX", endX_);
    a.field("endY", endY_);
}

void RotateBy::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("by", by_);
    a.field("start", start_);
}

// The base records by_ and start_, the values of the running turn; to_ is what clones and later
// starts use.
void RotateTo::visitState(StateArchive& a) {
    RotateBy::visitState(a);
    a.field("to", to_);
}

// FadeIn and FadeOut add no fields of their own, so this covers them too.
void FadeTo::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("from", from_);
    a.field("to", to_);
}

} // namespace engine
