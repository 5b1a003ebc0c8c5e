// A picture widget. Anchor (0.5, 0.5); size = the picture's until set; takes
// no touches unless asked to (an image that acts as a button).
#pragma once

#include <string>

#include "engine/gui/detail/picture.h"
#include "engine/gui/widget.h"

namespace engine {

class ImageView : public Widget {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<ImageView> create(const std::string& picture = "");
    const char* kind() const override { return "ImageView"; }
    std::string describe() const override;

    // A frame name or a picture asset; "" shows nothing. A missing picture
    // gives one log line and shows nothing.
    void setPicture(const std::string& picture);
    const std::string& picture() const { return picture_.name(); }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    detail::Picture picture_;
};

} // namespace engine
