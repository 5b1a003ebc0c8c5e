// Plays a frame animation (engine/assets/animation.h) on a Sprite: frame i of
// n is shown during [i, i+1) x delayPerUnit, for the animation's loops. When
// the animation asks for it, the sprite gets its original frame back at the
// end. A target that is not a sprite, or an empty animation, gives a log line
// and the action does nothing for its duration.
#pragma once

#include "engine/actions/action.h"
#include "engine/assets/animation.h"

namespace engine {

class Animate : public TimedAction {
public:
    void visitState(StateArchive& a) override;
    // Null animation: a log line and null.
    static RefPtr<Animate> create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // frames in reverse order
    Animation* animation() const { return animation_.get(); }

    explicit Animate(RefPtr<Animation> animation);

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

} // namespace engine
