// A layer filled with one colour. The colour's alpha is the layer's opacity
// (setOpacity changes it); the size defaults to the window size.
#pragma once

#include "engine/scene/layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    static RefPtr<ColorLayer> create(Color4 color);
    static RefPtr<ColorLayer> create(Color4 color, float width, float height);
    explicit ColorLayer(Color4 color = {0, 0, 0, 0});
    const char* kind() const override { return "ColorLayer"; }
    std::string describe() const override;

    Color4 fillColor() const { return {color(), static_cast<uint8_t>(opacity())}; }
    void setFillColor(Color4 c);

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;
};

} // namespace engine
