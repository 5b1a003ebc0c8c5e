// Shared by the SDL backend tests: an offscreen canvas with its renderer,
// pixel probes, and pictures written as PNG files at run time.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/scene/color.h"

namespace sdltest {

// Drivers without a device, set before SDL starts anything.
inline void useVirtualDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A folder of its own under the temporary directory, removed at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        path_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A w x h picture with colour(x, y) (origin top-left) written as PNG.
inline bool writePng(const std::string& path, int w, int h, const std::function<engine::Color4(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4 c = colour(x, y);
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Reads back pixels as RGBA.
struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    engine::Color4 at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The colour of a PNG file's pixel (origin top-left).
inline Pixels loadPng(const std::string& path) {
    Pixels out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return out;
}

// An offscreen canvas of w x h pixels with the renderer on it.
class Canvas {
public:
    Canvas(int w, int h) {
        canvas_ = engine::sdl::SdlCanvas::createOffscreen(w, h, &error_);
        if (canvas_) renderer_ = std::make_unique<engine::sdl::SdlRenderer>(canvas_->renderer());
    }
    bool ok() const { return renderer_ != nullptr; }
    engine::sdl::SdlRenderer& renderer() { return *renderer_; }
    engine::sdl::SdlCanvas& canvas() { return *canvas_; }

    // One frame of `points` (default: one point per pixel), then read back.
    Pixels frame(const std::function<void(engine::sdl::SdlRenderer&)>& draw, engine::Size points = {},
                 engine::Color4 clear = {0, 0, 0, 255}) {
        engine::FrameInfo f;
        f.clearColor = clear;
        f.windowSize = points;
        renderer_->beginFrame(f);
        draw(*renderer_);
        renderer_->endFrame();
        Pixels p;
        canvas_->readPixels(p.rgba, p.w, p.h);
        return p;
    }

private:
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer_;
    std::string error_;
};

// Colours within a few steps of each other.
inline bool near(engine::Color4 a, engine::Color4 b, int tolerance = 3) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

inline std::string str(engine::Color4 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

} // namespace sdltest
