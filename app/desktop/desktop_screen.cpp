/*
 * Opens the game's window and ties one of two renderers to it behind a common interface. The host
 * calls beforeFrame, lets the director draw through renderer(), then calls present. Only the GL
 * screen has work before a frame, since it must tell its renderer the drawable's size; both draw
 * letterboxed. When opening fails the caller gets null and the reason, and a half-built GL screen
 * is cleaned up by its destructor.
 */
#include "app/desktop/desktop_screen.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include "engine/backend/gles/gles_renderer.h"
#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/log.h"

namespace desktop {
namespace {

class SdlScreen : public DesktopScreen {
public:
    explicit SdlScreen(std::unique_ptr<engine::sdl::SdlCanvas> canvas)
        : canvas_(std::move(canvas)), renderer_(canvas_->renderer()) {
        renderer_.setLetterbox(true);
    }
    engine::Renderer& renderer() override { return renderer_; }
    void windowSize(int& w, int& h) const override { canvas_->windowSize(w, h); }
    void present() override { canvas_->present(); }
    void toggleFullscreen() override { canvas_->toggleFullscreen(); }
    std::string describe() const override { return canvas_->rendererName() + " renderer"; }

private:
    // Must stay declared before renderer_: members are initialised in this order, and the renderer
    // is built from the canvas. They are destroyed in reverse, so the renderer goes first.
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    engine::sdl::SdlRenderer renderer_;
};

// An SDL window with an OpenGL ES 2.0 context (8 stencil bits for the
// clipping nodes) and the GLES renderer drawing into it.
class GlesScreen : public DesktopScreen {
public:
    static std::unique_ptr<GlesScreen> create(int width, int height, std::string* error) {
        // The object is made only after video has started, so the stopVideo in its destructor
        // always answers a successful start.
        if (!engine::sdl::startVideo(error)) return nullptr;
        std::unique_ptr<GlesScreen> s(new GlesScreen);
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        s->window_ = SDL_CreateWindow("Tovel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (s->window_) s->context_ = SDL_GL_CreateContext(s->window_);
        // A failed window lands here too, as the context then stays null. The message is read
        // before s is destroyed, whose SDL calls could replace it.
        if (!s->context_ || SDL_GL_MakeCurrent(s->window_, s->context_) != 0) {
            if (error) *error = std::string("no OpenGL ES 2 context: ") + SDL_GetError();
            return nullptr;
        }
        // The host paces its frames itself.
        SDL_GL_SetSwapInterval(0);
        // Needs the current context, without which glGetString returns null; the text is copied
        // into the member.
        if (const GLubyte* name = glGetString(GL_RENDERER)) s->glName_ = reinterpret_cast<const char*>(name);
        if (const GLubyte* version = glGetString(GL_VERSION)) s->glName_ += std::string(", ") + reinterpret_cast<const char*>(version);
        s->renderer_ = std::make_unique<engine::gles::GlesRenderer>();
        s->renderer_->setLetterbox(true);
        return s;
    }
    ~GlesScreen() override {
        // Another context, or none, may be current by now, and GL deletes objects in the current
        // one. A screen that failed halfway has null members, hence the tests.
        if (context_) SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset(); // its GL objects go while the context is current
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        engine::sdl::stopVideo();
    }
    engine::Renderer& renderer() override { return *renderer_; }
    void windowSize(int& w, int& h) const override { SDL_GetWindowSize(window_, &w, &h); }
    void beforeFrame() override {
        int w = 0, h = 0;
        // On a high-density display pixels and window coordinates differ: a 960x640 window may
        // have 1920x1280 pixels. The renderer needs the pixels, while windowSize gives the
        // coordinates for the mouse.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        renderer_->setOutputSize(w, h);
    }
    void present() override { SDL_GL_SwapWindow(window_); }
    void toggleFullscreen() override {
        // The desktop flag includes the bit of plain full screen, so this is true for either kind.
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            engine::log::warn("desktop: cannot switch full screen: %s", SDL_GetError());
    }
    std::string describe() const override { return "OpenGL ES renderer (" + glName_ + ")"; }

private:
    GlesScreen() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<engine::gles::GlesRenderer> renderer_;
    std::string glName_;
};

} // namespace

std::unique_ptr<DesktopScreen> DesktopScreen::open(const std::string& renderer, int width, int height,
                                                   std::string* error) {
    // Any other name gets the SDL screen; the option parser has already turned down unknown ones.
    if (renderer == "gles") return GlesScreen::create(width, height, error);
    engine::sdl::SdlCanvas::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    auto canvas = engine::sdl::SdlCanvas::createWindow(wo, error);
    if (!canvas) return nullptr;
    return std::make_unique<SdlScreen>(std::move(canvas));
}

} // namespace desktop
