// MaskLayer: a colour layer that claims every touch that begins while it is
// registered, so nothing below it reacts (modal dialogs, forced steps).
// Whoever shows it gives it a touch priority above the layers below and
// enables its touches. Main thread only.
#pragma once

#include "engine/scene/color_layer.h"

class MaskLayer : public engine::ColorLayer {
public:
    // Colour and opacity (the colour's alpha); the window's size.
    static engine::RefPtr<MaskLayer> create(engine::Color4 color);
    explicit MaskLayer(engine::Color4 color) : engine::ColorLayer(color) {}
    const char* kind() const override { return "MaskLayer"; }

    bool onTouchBegan(engine::Touch&) override { return true; }
    void onTouchMoved(engine::Touch&) override {}
    void onTouchEnded(engine::Touch&) override {}
    void onTouchCancelled(engine::Touch&) override {}
};
