// Drawing headless frames for real: an offscreen canvas with the SDL
// software renderer, installed as the director's renderer while this lives.
// Create it before the scene so labels are measured with the real font.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"

namespace headless {

class Offscreen {
public:
    // width x height pixels; check ok() (error() says why not).
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    // The last frame drawn, as a PNG file.
    bool savePNG(const std::string& path) const { return canvas_ && canvas_->savePNG(path); }

private:
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer_;
    std::string error_;
};

} // namespace headless
