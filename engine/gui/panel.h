// A container widget with an optional background picture (stretched to its
// size; the panel takes the picture's size until its size is set) and an
// optional filled background colour. Anchor (0, 0); takes no touches unless
// asked to.
#pragma once

#include <optional>
#include <string>

#include "engine/gui/detail/picture.h"
#include "engine/gui/widget.h"
#include "engine/scene/color.h"

namespace engine {

class Panel : public Widget {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<Panel> create(Size size = {});
    Panel();
    const char* kind() const override { return "Panel"; }
    std::string describe() const override;

    // "" removes it. A missing picture gives one log line and none.
    void setBackgroundPicture(const std::string& picture);
    const std::string& backgroundPicture() const { return picture_.name(); }
    void setBackgroundColor(std::optional<Color4> color) { fill_ = color; }
    std::optional<Color4> backgroundColor() const { return fill_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    detail::Picture picture_;
    std::optional<Color4> fill_;
};

// Draws a panel-like background (fill, then picture) over a box; shared by the
// containers.
void drawBackground(Renderer& r, const AffineTransform& world, Size box, Color3 tint, float alpha,
                    const std::optional<Color4>& fill, const detail::Picture& picture);

} // namespace engine
