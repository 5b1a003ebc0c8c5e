/*
 * Makes an SDL window or a surface in memory together with the renderer that draws on it, and
 * reads finished frames back as pixels. Both factories fill a canvas step by step and return it
 * only once it has a renderer. When a step fails, the half-built canvas is destroyed on return and
 * its destructor frees whatever was made so far. A window canvas also holds a reference on SDL's
 * video subsystem, which it gives back last.
 */
#include "engine/backend/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"

namespace engine::sdl {

// A success adds one reference to SDL's video subsystem and has to be paired with one stopVideo();
// a failure leaves no reference behind. The hints are set before the subsystem starts.
bool startVideo(std::string* error) {
    // One input path: the host reads mouse and touch events itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // SDL falls back to a driver without a screen when nothing else starts;
    // that counts as a display only when SDL_VIDEODRIVER asks for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool virtualDriver = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // With SDL_VIDEODRIVER unset and "dummy" started, this branch refuses the start. With
    // SDL_VIDEODRIVER=dummy the names match, whatever their case, and video stays up.
    if (virtualDriver && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        if (error) *error = std::string("no screen to show a window on (only SDL's \"") + driver + "\" video driver started)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void stopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlCanvas> SdlCanvas::createWindow(const WindowOptions& o, std::string* error) {
    if (!startVideo(error)) return nullptr;
    std::unique_ptr<SdlCanvas> c(new SdlCanvas);
    // Set as soon as video has started, so that the early returns below still release it through
    // the destructor.
    c->ownsVideo_ = true;
    // A software window draws into the window's own surface; without this
    // SDL may bring up OpenGL just to show that surface.
    if (o.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    c->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!c->window_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (!o.software) c->renderer_ = SDL_CreateRenderer(c->window_, -1, SDL_RENDERER_ACCELERATED);
    // Reached both when software was asked for and when no accelerated renderer could be made, so
    // software_ is read from the renderer's own flags below and not from the option.
    if (!c->renderer_) c->renderer_ = SDL_CreateRenderer(c->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!c->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(c->renderer_, &info);
    c->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    c->rendererName_ = info.name ? info.name : "?";
    return c;
}

std::unique_ptr<SdlCanvas> SdlCanvas::createOffscreen(int width, int height, std::string* error) {
    std::unique_ptr<SdlCanvas> c(new SdlCanvas);
    c->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Without a surface renderer_ stays null, so the one test below covers both failures.
    if (c->surface_) c->renderer_ = SDL_CreateSoftwareRenderer(c->surface_);
    if (!c->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    c->software_ = true;
    c->rendererName_ = "software (offscreen)";
    return c;
}

SdlCanvas::~SdlCanvas() {
    // The renderer goes first because it draws into the window or the surface. Video stops last,
    // once the window is gone.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) stopVideo();
}

void SdlCanvas::outputSize(int& w, int& h) const {
    // Zeroed first, so that a failed query gives 0 x 0, which readPixels() takes as a failure.
    w = h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
}

void SdlCanvas::windowSize(int& w, int& h) const {
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    else
        outputSize(w, h);
}

void SdlCanvas::present() {
    SDL_RenderPresent(renderer_);
}

bool SdlCanvas::isFullscreen() const {
    // SDL's desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so a window in either
    // full-screen mode counts.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlCanvas::toggleFullscreen() {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log::warn("sdl: cannot switch full screen: %s", SDL_GetError());
}

bool SdlCanvas::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) const {
    outputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // Target and viewport are saved here and put back before the result is checked, so a failed
    // read leaves the renderer as it was.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    // The whole output, letterbox bars included: reads are relative to the
    // viewport.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderSetViewport(renderer_, nullptr);
    // Rows are w * 4 bytes with no padding, which matches the buffer: 960 x 640 takes 2457600
    // bytes.
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_SetRenderTarget(renderer_, target);
    if (rc != 0) {
        log::warn("sdl: cannot read the frame: %s", SDL_GetError());
        rgba.clear();
        return false;
    }
    return true;
}

bool SdlCanvas::savePNG(const std::string& path) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) return false;
    // The surface borrows the vector's memory, so rgba has to outlive it; SDL_FreeSurface does not
    // free pixels handed in this way.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log::warn("sdl: cannot write %s: %s", path.c_str(), IMG_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

} // namespace engine::sdl
