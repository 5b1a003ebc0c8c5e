#include "engine/actions/animate.h"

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

Animate::Animate(RefPtr<Animation> animation)
    : ActionInterval(animation ? animation->duration() : 0), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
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
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frames().empty()) return;
    const auto& frames = animation_->frames();
    int n = static_cast<int>(frames.size());
    int units = n * animation_->loops();
    int i = t >= 1 ? n - 1 : std::min(units - 1, static_cast<int>(std::floor(t * static_cast<float>(units)))) % n;
    if (i == shown_) return;
    shown_ = i;
    if (frames[static_cast<size_t>(i)]) sprite->setSpriteFrame(frames[static_cast<size_t>(i)].get());
}

RefPtr<Action> Animate::clone() const { return make<Animate>(animation_); }

RefPtr<Action> Animate::reverse() const {
    if (!animation_) return Action::reverse();
    std::vector<RefPtr<SpriteFrame>> frames(animation_->frames().rbegin(), animation_->frames().rend());
    auto a = make<Animation>(std::move(frames), animation_->delayPerUnit(), animation_->loops());
    a->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return make<Animate>(a);
}

} // namespace engine
