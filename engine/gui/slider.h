// A bar with a thumb: the track picture stretched to the size, the progress
// picture shown from the left up to the percent, and the thumb centred on
// the percent. A touch on the slider sets the percent from its x and drags
// it; each change by touch is reported to the change listener (setPercent
// from code is not). Touch enabled; anchor (0.5, 0.5); size = the track's
// until set.
#pragma once

#include <functional>
#include <string>

#include "engine/gui/detail/picture.h"
#include "engine/gui/widget.h"

namespace engine {

class Slider : public Widget {
public:
    void visitState(StateArchive& a) override;
    using ChangeListener = std::function<void(Slider* sender, int percent)>;

    static RefPtr<Slider> create(const std::string& track = "", const std::string& progress = "",
                                 const std::string& thumb = "");
    Slider();
    const char* kind() const override { return "Slider"; }
    std::string describe() const override;

    void setTrackPicture(const std::string& picture);
    void setProgressPicture(const std::string& picture);
    void setThumbPicture(const std::string& picture);

    // Clamped to 0..100.
    void setPercent(int percent);
    int percent() const { return percent_; }
    void setChangeListener(ChangeListener listener) { changed_ = std::move(listener); }

    bool handleTouchBegan(Touch& touch) override;
    void handleTouchMoved(Touch& touch) override;

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    void followTouch(const Touch& touch);

    detail::Picture track_, progress_, thumb_;
    int percent_ = 0;
    ChangeListener changed_;
};

} // namespace engine
