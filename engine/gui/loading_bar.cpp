/*
 * Shows a slice of a picture whose width follows a clamped percent; draw turns the percent and
 * direction into start and end fractions of the picture.
 */
#include "engine/gui/loading_bar.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// NaN is the one value unequal to itself, so the comparison sends it to 0, which clamp would not
// do. 120 becomes 100 and -5 becomes 0.
float clampPercent(float percent) { return percent == percent ? std::clamp(percent, 0.0f, 100.0f) : 0.0f; }

RefPtr<LoadingBar> LoadingBar::create(const std::string& picture, float percent) {
    auto b = make<LoadingBar>();
    b->setPicture(picture);
    b->setPercent(percent);
    return b;
}

std::string LoadingBar::describe() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "percent=%g", static_cast<double>(percent_));
    return picture_.empty() ? buf : std::string(buf) + " pic=" + picture_.name();
}

void LoadingBar::setPicture(const std::string& picture) {
    picture_.load(picture);
    adaptSize(picture_.size());
}

void LoadingBar::setPercent(float percent) { percent_ = clampPercent(percent); }

void LoadingBar::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (percent_ <= 0) return;
    Size s = contentSize();
    float f = percent_ / 100.0f;
    // At 25 percent the slice runs from 0 to 0.25 left to right, and from 0.75 to 1 right to left.
    float from = direction_ == Direction::LeftToRight ? 0 : 1 - f;
    picture_.draw(r, Rect(0, 0, s.width, s.height), world, detail::drawColor(color(), alpha), from, from + f);
}

void LoadingBar::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("picture", picture_);
    a.field("percent", percent_);
    a.field("direction", direction_);
}

} // namespace engine
