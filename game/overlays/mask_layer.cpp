#include "game/overlays/mask_layer.h"

engine::RefPtr<MaskLayer> MaskLayer::create(engine::Color4 color) {
    return engine::make<MaskLayer>(color);
}
