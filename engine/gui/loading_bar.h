// A picture shown in part: the first `percent` of its width, from the left
// (LeftToRight) or from the right (RightToLeft). Anchor (0.5, 0.5); size =
// the picture's until set.
#pragma once

#include <string>

#include "engine/gui/detail/picture.h"
#include "engine/gui/widget.h"

namespace engine {

class LoadingBar : public Widget {
public:
    void visitState(StateArchive& a) override;
    enum class Direction { LeftToRight, RightToLeft };

    static RefPtr<LoadingBar> create(const std::string& picture = "", float percent = 100);
    const char* kind() const override { return "LoadingBar"; }
    std::string describe() const override;

    void setPicture(const std::string& picture);
    const std::string& picture() const { return picture_.name(); }
    // Clamped to 0..100 (not a number gives 0).
    void setPercent(float percent);
    float percent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    detail::Picture picture_;
    float percent_ = 100;
    Direction direction_ = Direction::LeftToRight;
};

// Clamps a percent to 0..100; not a number gives 0.
float clampPercent(float percent);

} // namespace engine
