// Where the SDL renderer draws: a window (the desktop host) or pixels in
// memory (offscreen: screenshots, tests, benchmarks). The offscreen canvas
// uses SDL's software renderer on a surface and needs no video driver and no
// display at all; a window needs a display, or SDL's "offscreen" or "dummy"
// video driver (SDL_VIDEODRIVER). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine::sdl {

// Starts SDL's video with the input hints the hosts rely on (no mouse events
// made from touches, no touches made from the mouse). False and the reason in
// *error when there is no display: no video driver starts, or only one
// without a screen ("offscreen", "dummy") that SDL_VIDEODRIVER did not ask for.
bool startVideo(std::string* error);
void stopVideo();

class SdlCanvas {
public:
    struct WindowOptions {
        std::string title = "Tovel";
        int width = 960, height = 640; // window coordinates
        bool resizable = true;
        bool hidden = false;
        bool software = false; // skip the hardware renderer
    };
    // A window with a hardware renderer when there is one, else SDL's
    // software renderer. Null with the reason in *error when video cannot
    // start or no window or renderer can be made.
    static std::unique_ptr<SdlCanvas> createWindow(const WindowOptions& options, std::string* error);
    // The software renderer drawing into width x height pixels in memory.
    static std::unique_ptr<SdlCanvas> createOffscreen(int width, int height, std::string* error);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; } // null offscreen
    bool isSoftware() const { return software_; }
    const std::string& rendererName() const { return rendererName_; }

    // Output in pixels, and the window's size in window coordinates (what
    // mouse events use; the same as pixels offscreen or without high DPI).
    void outputSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;

    void present();
    void toggleFullscreen();
    bool isFullscreen() const;

    // The frame drawn so far as RGBA bytes, rows top to bottom. Call after
    // the renderer's endFrame and before present. False on failure.
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;
    // The same into a PNG file; false (one log line) on failure.
    bool savePNG(const std::string& path) const;

private:
    SdlCanvas() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen pixels
    bool software_ = false;
    bool ownsVideo_ = false;
    std::string rendererName_;
};

} // namespace engine::sdl
