// The basic actions over time: move, jump, scale, rotate, fade, delay.
// The "By" kinds are relative to the state at start and reversible; the
// "To" kinds go to an absolute state and have no reverse.
#pragma once

#include "engine/actions/action.h"
#include "engine/core/geometry.h"

namespace engine {

// Moves the target by a fixed offset from wherever it stands at start. Running it twice moves the
// node twice as far.
class MoveBy : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    explicit MoveBy(float duration, Vec2 delta) : TimedAction(duration), delta_(delta) {}

protected:
    // delta_ is fixed for MoveBy but worked out again on each start by MoveTo. start_ is valid
    // only after startWithTarget.
    Vec2 delta_, start_;
};

// Moves the target to a fixed point by turning that point into an offset at start; update is
// inherited from MoveBy.
class MoveTo : public MoveBy {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    // The offset passed to the base is a placeholder until the target's position is known at
    // start.
    explicit MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}

private:
    // The destination, in the same coordinates as the node's position(). It does not change during
    // a run, so the action can be started again from another place.
    Vec2 end_;
};

// A parabolic hop: `jumps` arcs of `height` while moving by delta.
class JumpBy : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    JumpBy(float duration, Vec2 delta, float height, int jumps);

protected:
    Vec2 delta_, start_;
    float height_;
    // At least 1 after construction; update multiplies progress by it to find the current hop.
    int jumps_;
};

// Hops to a fixed point: the arcs come from JumpBy, and only the offset is computed at start.
class JumpTo : public JumpBy {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    // Passes height and jumps through the base constructor, which also corrects a jump count below
    // 1.
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}

private:
    Vec2 end_;
};

// Multiplies the scale at start by (sx, sy).
class ScaleBy : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    // Uniform scaling: the one factor goes to both axes.
    static RefPtr<ScaleBy> create(float duration, float s) { return create(duration, s, s); }
    static RefPtr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // 1/s; a zero factor has no reverse
    ScaleBy(float duration, float sx, float sy) : TimedAction(duration), byX_(sx), byY_(sy) {}

protected:
    // Factors for ScaleBy, but absolute end scales for ScaleTo, which inherits these fields. Code
    // that reads them must know which class it is in.
    float byX_, byY_;
    // Filled in at start. update uses only these four, so it works unchanged for both classes.
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Scales to absolute values, whatever the scale at start. It shares update and the recorded state
// with ScaleBy and differs in how the end scales are set.
class ScaleTo : public ScaleBy {
public:
    // Declared again because the create overloads here hide those of ScaleBy, which would build
    // the wrong type.
    static RefPtr<ScaleTo> create(float duration, float s) { return create(duration, s, s); }
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    ScaleTo(float duration, float sx, float sy) : ScaleBy(duration, sx, sy) {}
};

// Turns by a signed number of degrees from the rotation at start. The angle is not wrapped, so 720
// gives two full turns.
class RotateBy : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    RotateBy(float duration, float degrees) : TimedAction(duration), by_(degrees) {}

protected:
    // RotateTo recomputes both at start; for RotateBy, by_ stays as given.
    float by_, start_ = 0;
};

// Turns the shorter way round to the angle (its value modulo 360).
class RotateTo : public RotateBy {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    // The zero turn is replaced at start, when the shorter way to the angle can be worked out.
    RotateTo(float duration, float degrees) : RotateBy(duration, 0), to_(degrees) {}

private:
    // The angle as the caller gave it, not reduced to one turn, so the node ends with this very
    // value.
    float to_;
};

// From the opacity at start to `opacity` (0..255).
class FadeTo : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<FadeTo> create(float duration, int opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    FadeTo(float duration, int opacity);

protected:
    // to_ is kept within 0..255 by the constructor. from_ is set on each start, and the subclasses
    // then replace it with a fixed value.
    int from_ = 255, to_;
};

// 0 -> 255 over the duration, whatever the opacity at start.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // FadeOut
    // The base class needs just the end opacity; the fixed start of 0 is applied in
    // startWithTarget.
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// 255 -> 0 over the duration, whatever the opacity at start.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // FadeIn
    // Ends at 0; the start of 255 is applied in startWithTarget, so a half-faded node jumps to
    // full opacity first.
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Takes up time without touching the target, for example to leave a gap between two parts of a
// sequence.
class Delay : public TimedAction {
public:
    static RefPtr<Delay> create(float duration);
    // Empty on purpose: only the duration matters, and the elapsed time is kept by TimedAction.
    void update(float) override {}
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    explicit Delay(float duration) : TimedAction(duration) {}
};

} // namespace engine
