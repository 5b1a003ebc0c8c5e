/*
 * Lends the renderer to the director as a plain pointer, which the destructor clears before the
 * members are freed, and only if one was installed.
 */
#include "app/headless/offscreen.h"

#include "engine/director/director.h"

namespace headless {

Offscreen::Offscreen(int width, int height) {
    canvas_ = engine::sdl::SdlCanvas::createOffscreen(width, height, &error_);
    if (!canvas_) return;
    renderer_ = std::make_unique<engine::sdl::SdlRenderer>(canvas_->renderer());
    engine::director().setRenderer(renderer_.get());
}

Offscreen::~Offscreen() {
    if (renderer_) engine::director().setRenderer(nullptr);
}

} // namespace headless
