// Where the desktop host draws: a window with the SDL renderer (the default),
// or a window with an OpenGL ES 2 context and the GLES renderer
// (--renderer gles), the renderer the phone draws with. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/renderer.h"

namespace desktop {

class DesktopScreen {
public:
    virtual ~DesktopScreen() = default;

    // "sdl" or "gles"; a window of width x height window coordinates. Null
    // with the reason in *error when video cannot start (no display) or no
    // window, renderer or context can be made.
    static std::unique_ptr<DesktopScreen> open(const std::string& renderer, int width, int height, std::string* error);

    virtual engine::Renderer& renderer() = 0;
    // The window's size in window coordinates (what mouse events use).
    virtual void windowSize(int& w, int& h) const = 0;
    // Before each frame: the renderer learns the drawable's size in pixels.
    virtual void beforeFrame() {}
    virtual void present() = 0;
    virtual void toggleFullscreen() = 0;
    // For the start-up line: which renderer draws, on what.
    virtual std::string describe() const = 0;
};

} // namespace desktop
