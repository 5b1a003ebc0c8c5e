// MaskLayer: a layer over a coloured backdrop that claims every touch that
// begins while it is registered, so nothing below it reacts (modal dialogs,
// forced steps). Whoever shows it gives it a touch priority above the
// layers below and enables its touches. Main thread only.
//
// Opacity cascades to children, so an overlay never dims itself: it puts
// its dimming colour into a backdrop child (addBackdrop) and keeps its own
// opacity full, and its pictures and buttons show at full strength.
#pragma once

#include "engine/scene/color_layer.h"
#include "engine/scene/layer.h"

class MaskLayer : public engine::Layer {
public:
    // Colour and opacity (the colour's alpha) of the backdrop; the window's
    // size.
    static engine::RefPtr<MaskLayer> create(engine::Color4 color);
    const char* kind() const override { return "MaskLayer"; }

    bool onTouchBegan(engine::Touch&) override { return true; }
    void onTouchMoved(engine::Touch&) override {}
    void onTouchEnded(engine::Touch&) override {}
    void onTouchCancelled(engine::Touch&) override {}
};

// Adds a 960 x 640 colour layer behind the overlay's other children
// (order -1) and returns it.
engine::ColorLayer* addBackdrop(engine::Node* overlay, engine::Color4 color);
