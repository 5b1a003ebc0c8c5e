/*
 * Creates an OpenGL ES context with a pbuffer through EGL and reads its pixels back. create()
 * follows the order EGL needs: open a display, bind the API, choose a config, make the context and
 * the surface from that config, then make them current. The object holds each handle as soon as it
 * exists, so an early return lets the destructor release what was made. readPixels() makes its own
 * context current first, while readGlPixels() works on whichever context is current.
 */
#include "engine/backend/gles/egl_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace engine::gles {
namespace {

// Matches whole names in a space-separated list: a hit counts only with the list's start or a
// space before it and a space or the end after it. A longer name that merely begins with the
// wanted one is passed over. A null list has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}

// eglGetError also resets the stored error, so this must run right after the failed call and only
// once.
std::string eglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

EGLDisplay openDisplay() {
    // Without a display this asks for the client extensions. EGL may answer null, which
    // hasExtension takes as an empty list.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A platform that is offered but does not initialise is not fatal; the search goes on to
        // the next one.
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices && hasExtension(client, "EGL_EXT_platform_device")) {
        EGLDeviceEXT devices[8];
        EGLint n = 0;
        // At most 8 devices are listed, and the first whose display initialises is used.
        if (queryDevices(8, devices, &n))
            for (EGLint i = 0; i < n; ++i) {
                EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
            }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

} // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::create(int width, int height, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<EglOffscreen> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("a pbuffer needs a positive size");
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) return fail(eglErrorText("opening an EGL display"));
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<EglOffscreen> o(new EglOffscreen);
    o->display_ = display;
    o->width_ = width;
    o->height_ = height;
    // The bound API decides which kind of context eglCreateContext makes, so this comes first. In
    // these failure returns the error text is built before o is destroyed, so it reports the
    // failed call and not the cleanup.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI(OpenGL ES)"));
    // EGL treats the sizes as minimums and takes the list as name and value pairs ended by
    // EGL_NONE.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail("no EGL config with RGBA 8888, 8 stencil bits, pbuffers and OpenGL ES 2");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    o->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (o->context_ == EGL_NO_CONTEXT) return fail(eglErrorText("eglCreateContext(OpenGL ES 2)"));
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    o->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (o->surface_ == EGL_NO_SURFACE) return fail(eglErrorText("eglCreatePbufferSurface"));
    if (!o->makeCurrent()) return fail(eglErrorText("eglMakeCurrent"));
    // glGetString needs a current context, hence its place after makeCurrent().
    if (const GLubyte* name = glGetString(GL_RENDERER)) o->rendererName_ = reinterpret_cast<const char*>(name);
    return o;
}

EglOffscreen::~EglOffscreen() {
    auto display = static_cast<EGLDisplay>(display_);
    if (!display) return;
    // EGL delays destroying a context or surface while it is current, so ours is released first.
    // Another context that is current is left alone.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    // The display stays initialised: EGL shares one per platform in the
    // process (terminating it would end other contexts on it), and the driver
    // stays loaded until the process ends.
}

bool EglOffscreen::makeCurrent() {
    // The one pbuffer serves for both drawing and reading.
    auto surface = static_cast<EGLSurface>(surface_);
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface, static_cast<EGLContext>(context_)) ==
           EGL_TRUE;
}

bool EglOffscreen::readPixels(std::vector<uint8_t>& rgba) {
    return makeCurrent() && readGlPixels(width_, height_, rgba);
}

bool readGlPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> upsideDown(row * static_cast<size_t>(height));
    // Rows must be packed without padding to match the buffer: with an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12. The setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Drains errors left by earlier GL calls, so the check after the read sees only its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // rgba is touched only after the read has succeeded. The copy then flips the rows: with height
    // 3, row 0 comes from GL row 2.
    rgba.resize(upsideDown.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &upsideDown[static_cast<size_t>(height - 1 - y) * row], row);
    return true;
}

} // namespace engine::gles
