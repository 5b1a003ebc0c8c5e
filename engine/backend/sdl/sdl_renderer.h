// The drawing contract (engine/backend/renderer.h) on an SDL_Renderer.
//
// The scene is laid out in points (FrameInfo::windowSize) and stretched to
// the renderer's output in pixels, each axis on its own, as the game is on
// a phone: a window twice as wide shows everything twice as wide. Every
// primitive becomes triangles for SDL_RenderGeometry, with the node's full
// affine transform, flips, rotated sheet frames, colour and opacity in the
// vertex colours; quads of one texture go in one call. Additive blending
// uses SDL_BLENDMODE_ADD.
//
// Text: system-font lines through SDL2_ttf (sdl_text.h), rendered at the
// output's vertical pixel density so stretched text stays sharp.
//
// Clipping (beginClip / beginClipContent / endClip): the stencil's
// primitives are recorded, not drawn. When they are one rectangle that the
// transform keeps axis-aligned (a colour layer or a draw node's rectangle)
// and the clip is not inverted, the content is drawn with an SDL clip
// rectangle. Otherwise the stencil is drawn into a mask texture and the
// content into a texture of its own; at endClip the content's pixels are kept
// where the mask's alpha is above the threshold (any alpha for threshold 1,
// where the stencil's shapes count whole and their pictures' alpha is
// ignored), or where it is not when inverted, and the result is drawn in
// place. Only the mask's bounding box is read back. Additive content inside
// such a clip loses its glow (it has no alpha of its own to keep). A clipping
// node inside a stencil clips nothing: its primitives join the outer mask.
//
// Main thread only. The SDL_Renderer is not owned and must outlive this.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/backend/sdl/sdl_text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::sdl {

// A rectangle of pixels, origin at the top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect intersect(const PixelRect& o) const;
};

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Keep the scene's aspect ratio: draw into the centred letterbox of the
    // output (bars in the clear colour) instead of stretching each axis.
    void setLetterbox(bool on) { letterbox_ = on; }
    bool letterbox() const { return letterbox_; }

    // Decodes the picture on a thread of its own (sdl_texture.h).
    void prepareTexture(const RefPtr<Texture>& texture) override;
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

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    TextCache& text() { return text_; }
    // Points to pixels of the current frame.
    Vec2 toPixels(Vec2 windowPoint) const;

    struct Stats {
        uint64_t geometryCalls = 0; // SDL_RenderGeometry calls
        uint64_t maskClips = 0;     // clips done with a mask texture
        uint64_t rectClips = 0;     // clips done with a clip rectangle
    };
    const Stats& stats() const { return stats_; }

private:
    struct Recorded; // a stencil primitive kept until beginClipContent
    struct Clip;

    // The emit* functions draw now (no recording, no suppression); with
    // `shape` the primitive is drawn as plain opaque white, for masks.
    void emitQuad(const QuadCommand& q, bool shape);
    void emitPolygon(const PolygonCommand& p, bool shape);
    void emitText(const TextCommand& t, bool shape);
    void appendVertex(Vec2 windowPoint, Color4 color, Vec2 uv);
    void finishQuad(bool textured, BlendMode blend);
    void flush(SDL_Texture* texture, BlendMode blend);
    SDL_Texture* sdlTexture(const Texture* t);
    bool drawingSuppressed() const { return recording_ > 0 || hidden_ > 0; }

    // Clipping (sdl_clip.cpp).
    void record(Recorded r);
    void startClipContent(Clip& clip);
    bool stencilRect(const Clip& clip, PixelRect& out);
    void startMaskClip(Clip& clip);
    void finishMaskClip(Clip& clip);
    void finishClip(Clip& clip);
    void setTarget(SDL_Texture* target);
    void applyClipRect();
    PixelRect fullRect() const { return {0, 0, pixelW_, pixelH_}; }
    SDL_Texture* poolTexture(std::vector<SDL_Texture*>& pool, size_t depth);
    void releasePools();

    SDL_Renderer* renderer_;
    uint64_t serial_;
    TextCache text_;
    float sx_ = 1, sy_ = 1, heightPoints_ = 640;
    int pixelW_ = 0, pixelH_ = 0;
    bool letterbox_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    std::vector<std::unique_ptr<Clip>> clips_;
    int recording_ = 0;  // > 0 while stencil primitives are recorded (nesting depth)
    int hidden_ = 0;     // > 0 inside a clip that shows nothing
    bool trackBounds_ = false; // flush() grows bounds_ (mask drawing)
    float boundsMin_[2] = {0, 0}, boundsMax_[2] = {0, 0};
    std::optional<PixelRect> clipRect_; // the content clip in force
    std::vector<SDL_Texture*> maskPool_, contentPool_;
    SDL_Texture* scratch_ = nullptr;
    int poolW_ = 0, poolH_ = 0;
    bool warnedUnbalanced_ = false, warnedNoTargets_ = false;
    Stats stats_;
};

} // namespace engine::sdl
