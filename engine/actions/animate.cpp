/*
 * Turns the fraction from TimedAction::step into a frame index and puts that frame on the target
 * sprite. Starting remembers the sprite's current frame, updates change the picture only when the
 * index changes, and stopping may put the remembered frame back. The Animation is shared between
 * clones, while the progress and remembered frame belong to each action.
 */
#include "engine/actions/animate.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/sprite.h"

namespace engine {

RefPtr<Animate> Animate::create(Animation* animation) {
    if (!animation) {
        log::warn("animate: null animation");
        return nullptr;
    }
    return make<Animate>(RefPtr<Animation>(animation));
}

// The base is initialised first, so the duration is read before the pointer is moved from.
Animate::Animate(RefPtr<Animation> animation)
    : TimedAction(animation ? animation->duration() : 0), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Matches no index, so the first update after a start sets a frame.
    shown_ = -1;
    original_ = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log::warn("animate: the target %s is not a sprite", target ? target->kind() : "(null)");
        return;
    }
    if (!animation_ || animation_->frames().empty()) log::warn("animate: animation without frames");
    original_ = sprite->spriteFrame();
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_ && animation_->restoreOriginalFrame() && original_) sprite->setSpriteFrame(original_.get());
    original_ = nullptr;
    // Comes last because it clears target_, which the restore above needs.
    TimedAction::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frames().empty()) return;
    const auto& frames = animation_->frames();
    size_t n = frames.size();
    // The last frame is the default: at t = 1 the fmod below would wrap to the first frame, and
    // rounding may leave no span matching.
    size_t i = n - 1;
    if (t < 1) {
        // Each frame owns delayUnits(i) of the loop's units; find the frame
        // whose span holds the elapsed part of the current loop.
        float total = animation_->totalDelayUnits();
        float loops = static_cast<float>(animation_->loops());
        // With 4 frames of one unit and 2 loops, t = 0.625 gives 1.25 loops, then 0.25 x 4 = 1
        // unit, which is the start of frame 1.
        float inLoop = std::fmod(std::max(t, 0.0f) * loops, 1.0f) * total;
        float end = 0;
        for (size_t k = 0; k < n; ++k) {
            end += animation_->delayUnits(k);
            if (inLoop < end) { i = k; break; }
        }
    }
    if (static_cast<int>(i) == shown_) return;
    shown_ = static_cast<int>(i);
    if (frames[i]) sprite->setSpriteFrame(frames[i].get());
}

RefPtr<Action> Animate::clone() const { return make<Animate>(animation_); }

// Fills a new Animation, leaving the shared one unchanged; each frame keeps its own delay.
RefPtr<Action> Animate::reverse() const {
    if (!animation_) return Action::reverse();
    auto a = make<Animation>();
    a->setDelayPerUnit(animation_->delayPerUnit());
    a->setLoops(animation_->loops());
    for (size_t k = animation_->frames().size(); k-- > 0;)
        a->addFrame(animation_->frames()[k], animation_->delayUnits(k));
    a->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return make<Animate>(a);
}

void Animate::visitState(StateArchive& a) {
    TimedAction::visitState(a);
    a.field("animation", animation_);
    a.field("original", original_);
    a.field("shown", shown_);
}

} // namespace engine
