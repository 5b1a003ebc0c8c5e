// A frame animation: sprite frames shown one after another, each for
// delayPerUnit seconds. Shared through the animation cache and played by the
// Animate action.
#pragma once

#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/core/ref.h"

namespace engine {

class Animation : public Ref {
public:
    Animation() = default;
    Animation(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, int loops = 1)
        : frames_(std::move(frames)), delay_(delayPerUnit), loops_(loops) {}

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    void addFrame(RefPtr<SpriteFrame> f) { frames_.push_back(std::move(f)); }
    float delayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    // How many times the frames play in one Animate (>= 1).
    int loops() const { return loops_; }
    void setLoops(int n) { loops_ = n < 1 ? 1 : n; }
    // Whether the sprite gets its original frame back when the animation ends.
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    float duration() const { return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.1f;
    int loops_ = 1;
    bool restore_ = false;
};

} // namespace engine
