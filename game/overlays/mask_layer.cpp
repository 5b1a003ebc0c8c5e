/*
 * Builds the coloured backdrops of overlays; the pointer addBackdrop returns does not own the
 * layer, which lives on through the overlay's child list.
 */
#include "game/overlays/mask_layer.h"

engine::RefPtr<MaskLayer> MaskLayer::create(engine::Color4 color) {
    auto mask = engine::make<MaskLayer>();
    addBackdrop(mask.get(), color);
    return mask;
}

engine::ColorLayer* addBackdrop(engine::Node* overlay, engine::Color4 color) {
    auto backdrop = engine::ColorLayer::create(color, 960, 640);
    backdrop->setAnchorPoint({0, 0});
    backdrop->setPosition(0, 0);
    overlay->addChild(backdrop, -1);
    return backdrop.get();
}
