// An OpenGL ES 2 context without a display, drawing into a pbuffer of
// width x height pixels (RGBA 8 bits each, 8 stencil bits): the GLES
// renderer's surface in tests, benchmarks and tools. EGL's display is
// Mesa's surfaceless platform when the EGL offers it, else its device
// platform, else the default display. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::gles {

class EglOffscreen {
public:
    // Made and current; null with the reason in *error when EGL has no
    // such context here.
    static std::unique_ptr<EglOffscreen> create(int width, int height, std::string* error);
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    bool makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    // GL_RENDERER of the context, e.g. the software rasterizer's name.
    const std::string& rendererName() const { return rendererName_; }

    // The pixels drawn so far as RGBA bytes, rows top to bottom (GL reads
    // them bottom to top). Makes the context current. False on failure.
    bool readPixels(std::vector<uint8_t>& rgba);

private:
    EglOffscreen() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string rendererName_;
};

// Reads back the current context's w x h pixels as RGBA, rows top to bottom.
bool readGlPixels(int width, int height, std::vector<uint8_t>& rgba);

} // namespace engine::gles
