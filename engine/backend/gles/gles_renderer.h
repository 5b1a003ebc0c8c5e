// The drawing contract (engine/backend/renderer.h) on OpenGL ES 2.0: only
// GLES 2.0 calls and GLSL ES 1.00 shaders, so the same code draws on a phone
// and, through Mesa, on this machine.
//
// The renderer draws into whatever GL context is current when the director
// calls beginFrame; it makes its programs and buffers in the first frame
// and again in a frame whose context is new (the old context was lost, as
// on a phone sent to the background), uploading pictures again then. The
// scene is laid out in points (FrameInfo::windowSize) and stretched to the
// output in pixels, each axis on its own, as the SDL renderer does.
//
// Drawing: every primitive becomes triangles with the node's full affine
// transform, flips, rotated sheet frames, colour and opacity in the vertex
// colours, texel times colour in the fragment shader. Triangles are gathered
// while the texture and blend stay the same and go to GL in one draw call:
// a sprite batch, a particle system, a bitmap-font label, and runs of
// single sprites or plain-colour shapes in a row each take one. Normal
// blending is (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) with the destination's alpha
// kept as "over"; additive is (SRC_ALPHA, ONE) and leaves the alpha.
// Pictures and text are sampled at the nearest texel, as the SDL renderer
// samples them, so both draw the same pixels.
//
// Text: system-font lines through FreeType (font_rasterizer.h), laid out as
// the SDL renderer's text is, rendered at the output's vertical pixel
// density, one texture per line (gles_text.h); measureText uses the same
// layout.
//
// Clipping: the stencil buffer (the context needs stencil bits; without
// them clipping nodes do not clip, one log line). Each open clip owns one
// stencil bit: at beginClip its bit is cleared (set when inverted) and the
// stencil's primitives set it (clear it) with colour writes off; a fragment
// shader discards their pixels at or below the alpha threshold when it is
// under 1, while a threshold of 1 takes their whole shapes. Content is drawn
// where every open clip's bit is set. So clips nest as deep as the stencil
// has bits (8 in the configs hosts ask for); deeper ones do not clip (one
// log line). A clipping node inside a stencil clips nothing: its primitives
// join the outer mask.
//
// Main thread only; destroy it with its context current, or after
// contextLost().
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/gles/gles_program.h"
#include "engine/backend/gles/gles_text.h"
#include "engine/backend/renderer.h"

namespace engine::gles {

class GlesRenderer : public Renderer {
public:
    GlesRenderer(); // makes no GL calls
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The surface's size in pixels. Without it (or with 0 x 0) each frame
    // takes the size of the viewport the context was made with.
    void setOutputSize(int width, int height);
    // Keep the scene's aspect ratio: draw into the centred letterbox of the
    // output (bars in the clear colour) instead of stretching each axis.
    void setLetterbox(bool on) { letterbox_ = on; }
    // The context went with everything made in it: forget it all without GL
    // calls; the next frame makes what it needs in the context then current.
    void contextLost();

    void beginFrame(const FrameInfo& frame) override;
    void endFrame() override;
    void drawQuad(const QuadCommand& q) override;
    void drawQuads(const QuadCommand* quads, size_t count) override;
    void drawPolygon(const PolygonCommand& p) override;
    void drawText(const TextCommand& t) override;
    void beginClip(const ClipCommand& c) override;
    void beginClipContent() override;
    void endClip() override;
    Size measureText(std::string_view font, float fontSize, std::string_view text) override;

    FontRasterizer& fonts() { return text_.fonts(); }
    // False when the programs could not be made (one log line); frames then draw nothing.
    bool isReady() const { return ready_; }

    struct Stats {
        uint64_t frames = 0;
        uint64_t drawCalls = 0;       // glDrawElements calls
        uint64_t stencilClips = 0;    // clips drawn with a stencil bit
        uint64_t contexts = 0;        // contexts the renderer has set itself up in
    };
    const Stats& stats() const { return stats_; }

private:
    struct Vertex {
        float x, y;     // window points
        float u, v;
        uint8_t rgba[4];
    };
    struct Clip {
        ClipCommand command;
        uint8_t bit = 0; // 0: deeper than the stencil has bits, clips nothing
    };

    bool setUp();
    void releaseObjects();
    void applyState();
    // Starts or continues the batch for `texture` (0: plain colour) and `blend`,
    // with room for `vertices` more.
    void batch(GLuint texture, BlendMode blend, size_t vertices);
    void flush();
    void vertex(Vec2 windowPoint, Color4 color, Vec2 uv);
    void quadIndices();
    GLuint glTexture(const Texture* t);
    void emitQuad(const QuadCommand& q);
    void useStencilProgram(bool on);
    void applyStencilTest();

    uint64_t serial_;
    GlesTextCache text_;
    GlesProgram program_, thresholdProgram_;
    GLint scaleUniform_ = -1, textureUniform_ = -1;
    GLint thresholdScaleUniform_ = -1, thresholdTextureUniform_ = -1, limitUniform_ = -1;
    GLuint buffers_[2] = {0, 0}; // vertices, indices
    GLuint white_ = 0;           // 1 x 1 white texture for plain colours
    bool ready_ = false, failed_ = false;
    int maxTextureSide_ = 2048, stencilBits_ = 0;
    int outputW_ = 0, outputH_ = 0, pixelW_ = 1, pixelH_ = 1;
    int viewX_ = 0, viewY_ = 0; // the letterbox's bottom-left corner in the output
    bool letterbox_ = false;
    float pointsW_ = 960, pointsH_ = 640, sy_ = 1;

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    GLuint batchTexture_ = 0;
    BlendMode batchBlend_ = BlendMode::Normal;
    bool thresholdActive_ = false;

    std::vector<Clip> clips_;
    int recording_ = 0; // > 0 while a stencil is drawn (nesting depth inside it)
    bool warnedUnbalanced_ = false, warnedDepth_ = false, warnedNoStencil_ = false;
    Stats stats_;
};

} // namespace engine::gles
