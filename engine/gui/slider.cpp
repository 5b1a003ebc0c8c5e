/*
 * Turns a touch's x into a whole percent and draws three pictures from it. Touch began and moved
 * both go through followTouch(), which stores the percent and tells the listener only when it has
 * changed; setPercent() stores it without telling.
 */
#include "engine/gui/slider.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<Slider> Slider::create(const std::string& track, const std::string& progress, const std::string& thumb) {
    auto s = make<Slider>();
    s->setTrackPicture(track);
    s->setProgressPicture(progress);
    s->setThumbPicture(thumb);
    return s;
}

Slider::Slider() { setTouchEnabled(true); }

std::string Slider::describe() const { return "percent=" + std::to_string(percent_); }

void Slider::setTrackPicture(const std::string& picture) {
    track_.load(picture);
    adaptSize(track_.size());
}

void Slider::setProgressPicture(const std::string& picture) { progress_.load(picture); }
void Slider::setThumbPicture(const std::string& picture) { thumb_.load(picture); }

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

bool Slider::handleTouchBegan(Touch& touch) {
    Widget::handleTouchBegan(touch);
    followTouch(touch);
    return true;
}

void Slider::handleTouchMoved(Touch& touch) {
    Widget::handleTouchMoved(touch);
    followTouch(touch);
}

void Slider::followTouch(const Touch& touch) {
    float w = contentSize().width;
    // Guards the division below; a slider without width keeps its percent.
    if (w <= 0) return;
    float x = convertToNodeSpace(touch.location).x;
    // With w = 300, x = 100 gives 33 and x = 200 gives 67; a touch dragged past an end stays at 0
    // or 100.
    int p = static_cast<int>(std::lround(std::clamp(x / w, 0.0f, 1.0f) * 100.0f));
    if (p == percent_) return;
    percent_ = p;
    if (!changed_) return;
    // The listener may release the slider or set another listener while it runs.
    RefPtr<Slider> keep(this);
    ChangeListener call = changed_;
    call(this, p);
}

void Slider::draw(Renderer& r, const AffineTransform& world, float alpha) {
    Size s = contentSize();
    Rect box(0, 0, s.width, s.height);
    Color4 c = detail::drawColor(color(), alpha);
    track_.draw(r, box, world, c);
    float f = static_cast<float>(percent_) / 100.0f;
    if (f > 0) progress_.draw(r, box, world, c, 0, f);
    if (!thumb_.empty()) {
        Size t = thumb_.size();
        // At 25 percent of a width of 200, a thumb 20 wide starts at x = 40, which puts its centre
        // at 50.
        thumb_.draw(r, Rect(f * s.width - t.width / 2, (s.height - t.height) / 2, t.width, t.height), world, c);
    }
}

void Slider::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("track", track_);
    a.field("progress", progress_);
    a.field("thumb", thumb_);
    a.field("percent", percent_);
    a.field("changed", changed_);
}

} // namespace engine
