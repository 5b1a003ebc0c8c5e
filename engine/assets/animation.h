// A frame animation: sprite frames shown one after another, frame i for
// delayUnits(i) * delayPerUnit seconds (one unit per frame unless a file says
// otherwise). Shared through the animation cache and played by the Animate
// action. Null frames are never stored, so a player can draw every frame.
#pragma once

#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/core/ref.h"

namespace engine {

class Animation : public Ref {
public:
    Animation() = default;
    Animation(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, int loops = 1)
        : delay_(delayPerUnit) {
        for (auto& f : frames) addFrame(std::move(f));
        setLoops(loops);
    }

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    // A null frame is left out.
    void addFrame(RefPtr<SpriteFrame> f, float delayUnits = 1) {
        if (!f) return;
        frames_.push_back(std::move(f));
        units_.push_back(delayUnits > 0 ? delayUnits : 1);
    }
    // How many delay units frame i stays (1 when out of range).
    float delayUnits(size_t i) const { return i < units_.size() ? units_[i] : 1; }
    float totalDelayUnits() const {
        float t = 0;
        for (float u : units_) t += u;
        return t;
    }
    float delayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    // How many times the frames play in one Animate (>= 1).
    int loops() const { return loops_; }
    void setLoops(int n) { loops_ = n < 1 ? 1 : n; }
    // Whether the sprite gets its original frame back when the animation ends.
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    float duration() const { return delay_ * totalDelayUnits() * static_cast<float>(loops_); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    std::vector<float> units_;
    float delay_ = 0.1f;
    int loops_ = 1;
    bool restore_ = false;
};

} // namespace engine
