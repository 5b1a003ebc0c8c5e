// Shared by the GLES backend tests: the SDL software renderer and the GLES
// renderer side by side, each drawing into w x h pixels offscreen (GLES on
// an EGL pbuffer without a display), the pictures compared pixel by pixel,
// and both kept as PNG files (with a picture of the differences) when they
// differ.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gles/egl_offscreen.h"
#include "engine/backend/gles/gles_renderer.h"
#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/scene/color.h"

namespace glestest {

struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Origin at the top-left.
    engine::Color4 at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline bool savePng(const Pixels& p, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.w, p.h, 32, p.w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

// How far two pictures may be apart. A pixel matches when a pixel of the
// other picture at the same place or next to it (one step in any direction)
// is within `tolerance` steps on every channel, colour and alpha, both ways
// round: the two rasterizers may place an edge or a picture half a pixel
// apart (SDL copies a picture at a half-pixel position a column short), but
// every colour must be there. At most `pixels` may fail to match.
struct Allowance {
    int tolerance = 3;
    int pixels = 0;
};

struct Difference {
    int differing = 0; // pixels without a match nearby
    int moved = 0;     // pixels that match only a neighbour
    int worst = 0;     // largest channel difference in place
    int firstX = -1, firstY = -1;
    bool sameSize = true;
};

inline int channelDistance(engine::Color4 p, engine::Color4 q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

// Whether a's pixel (x, y) has a match in b at or next to (x, y).
inline bool matchesNearby(const Pixels& a, const Pixels& b, int x, int y, int tolerance) {
    engine::Color4 p = a.at(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= b.w || ny >= b.h) continue;
            if (channelDistance(p, b.at(nx, ny)) <= tolerance) return true;
        }
    return false;
}

inline Difference compare(const Pixels& a, const Pixels& b, int tolerance) {
    Difference d;
    if (a.w != b.w || a.h != b.h || a.rgba.size() != b.rgba.size() || a.rgba.empty()) {
        d.sameSize = false;
        d.differing = std::max({a.w * a.h, b.w * b.h, 1});
        return d;
    }
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            int m = channelDistance(a.at(x, y), b.at(x, y));
            d.worst = std::max(d.worst, m);
            if (m <= tolerance) continue;
            if (matchesNearby(a, b, x, y, tolerance) && matchesNearby(b, a, x, y, tolerance)) {
                ++d.moved;
                continue;
            }
            if (d.differing++ == 0) d.firstX = x, d.firstY = y;
        }
    return d;
}

// Where pictures of failed comparisons go (the build folder of these tests).
inline std::string outputFolder() {
#ifdef TOVEL_TEST_OUTPUT
    return TOVEL_TEST_OUTPUT;
#else
    return std::filesystem::temp_directory_path().string();
#endif
}

// Writes <name>-sdl.png, <name>-gles.png and <name>-diff.png (pixels without
// a match red, pixels matched by a neighbour yellow, the rest a dim copy of
// the SDL picture); returns the folder.
inline std::string keepPictures(const std::string& name, const Pixels& sdl, const Pixels& gles, int tolerance) {
    const std::string dir = outputFolder() + "/pictures";
    std::filesystem::create_directories(dir);
    savePng(sdl, dir + "/" + name + "-sdl.png");
    savePng(gles, dir + "/" + name + "-gles.png");
    if (sdl.w == gles.w && sdl.h == gles.h) {
        Pixels diff = sdl;
        for (int y = 0; y < sdl.h; ++y)
            for (int x = 0; x < sdl.w; ++x) {
                engine::Color4 p = sdl.at(x, y), q = gles.at(x, y);
                uint8_t* o = &diff.rgba[(static_cast<size_t>(y) * static_cast<size_t>(sdl.w) + static_cast<size_t>(x)) * 4];
                if (channelDistance(p, q) <= tolerance) {
                    o[0] = static_cast<uint8_t>(o[0] / 4), o[1] = static_cast<uint8_t>(o[1] / 4),
                    o[2] = static_cast<uint8_t>(o[2] / 4);
                } else if (matchesNearby(sdl, gles, x, y, tolerance) && matchesNearby(gles, sdl, x, y, tolerance)) {
                    o[0] = 200, o[1] = 200, o[2] = 0;
                } else {
                    o[0] = 255, o[1] = 0, o[2] = 0;
                }
                o[3] = 255;
            }
        savePng(diff, dir + "/" + name + "-diff.png");
    }
    return dir;
}

// The two renderers on w x h pixels each.
class Renderers {
public:
    Renderers(int w, int h) : w_(w), h_(h) {
        // Mesa's software rasterizer everywhere, so the pictures do not
        // depend on the machine's graphics card.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        canvas_ = engine::sdl::SdlCanvas::createOffscreen(w, h, &error_);
        if (!canvas_) return;
        sdl_ = std::make_unique<engine::sdl::SdlRenderer>(canvas_->renderer());
        egl_ = engine::gles::EglOffscreen::create(w, h, &error_);
        if (!egl_) return;
        gles_ = std::make_unique<engine::gles::GlesRenderer>();
        gles_->setOutputSize(w, h);
    }
    ~Renderers() {
        if (egl_) egl_->makeCurrent();
        gles_.reset();
    }
    bool ok() const { return gles_ != nullptr; }
    const std::string& error() const { return error_; }
    engine::sdl::SdlRenderer& sdl() { return *sdl_; }
    engine::gles::GlesRenderer& gles() { return *gles_; }
    engine::gles::EglOffscreen& egl() { return *egl_; }

    using Draw = std::function<void(engine::Renderer&)>;
    // One frame of `points` (default one point per pixel) on a renderer, read back.
    Pixels frame(engine::Renderer& r, const Draw& draw, engine::Size points = {}, engine::Color4 clear = {0, 0, 0, 255}) {
        if (&r == gles_.get()) egl_->makeCurrent();
        engine::FrameInfo f;
        f.clearColor = clear;
        f.windowSize = points.width > 0 ? points : engine::Size(static_cast<float>(w_), static_cast<float>(h_));
        r.beginFrame(f);
        draw(r);
        r.endFrame();
        Pixels p;
        if (&r == gles_.get()) {
            egl_->readPixels(p.rgba);
            p.w = w_, p.h = h_;
        } else {
            canvas_->readPixels(p.rgba, p.w, p.h);
        }
        return p;
    }

private:
    int w_, h_;
    std::string error_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    std::unique_ptr<engine::sdl::SdlRenderer> sdl_;
    std::unique_ptr<engine::gles::EglOffscreen> egl_;
    std::unique_ptr<engine::gles::GlesRenderer> gles_;
};

} // namespace glestest
