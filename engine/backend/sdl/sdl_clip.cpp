// Clipping for the SDL renderer; the approach is described in sdl_renderer.h.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/backend/sdl/detail/clip_state.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {

// Whether four pixel corners are exactly the corners of their bounding box.
bool axisAlignedRect(const Vec2 (&c)[4], PixelRect& out) {
    // The corners are tested against the edges of their bounding box in any order, so neither the
    // winding nor the starting corner matters.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    constexpr float eps = 0.01f;
    // One bit for each corner of the box that was hit. The points (0,0), (10,0), (10,0), (0,10)
    // set bits 1, 2, 2 and 4, which make 7 and not 0xF, so a shape with a doubled corner is
    // refused.
    int seen = 0;
    for (const Vec2& p : c) {
        bool left = std::fabs(p.x - x0) < eps, right = std::fabs(p.x - x1) < eps;
        bool top = std::fabs(p.y - y0) < eps, bottom = std::fabs(p.y - y1) < eps;
        if (!(left || right) || !(top || bottom)) return false;
        seen |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
    }
    if (seen != 0xF) return false;
    // Both edges are rounded and the size is taken between them, so neighbours that share an edge
    // still share it in pixels: 10.4 to 20.6 gives x 10 and width 11.
    int ix0 = static_cast<int>(std::lround(x0)), ix1 = static_cast<int>(std::lround(x1));
    int iy0 = static_cast<int>(std::lround(y0)), iy1 = static_cast<int>(std::lround(y1));
    out = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    return true;
}

// A mask pixel counts when its alpha is above this byte value.
int alphaLimit(float threshold) {
    // A threshold of 0.5 gives 127, so alpha 128 is the first to count. From 1 upwards the limit
    // is 0 and any alpha above zero counts.
    return threshold >= 1 ? 0 : static_cast<int>(std::floor(threshold * 255));
}

} // namespace

void SdlRenderer::record(Recorded r) {
    if (!clips_.empty()) clips_.back()->stencil.push_back(std::move(r));
}

void SdlRenderer::beginClip(const ClipCommand& c) {
    // recording_ is 0 outside a stencil, 1 while the top clip's stencil is recorded and higher for
    // clips nested in that stencil. Nested ones get no Clip of their own; the count only keeps
    // their calls apart from the outer clip's.
    if (recording_) {
        ++recording_; // a clipping node inside a stencil: its primitives join the mask
        return;
    }
    auto clip = std::make_unique<Clip>();
    clip->command = c;
    clips_.push_back(std::move(clip));
    recording_ = 1;
}

void SdlRenderer::beginClipContent() {
    if (recording_ > 1) return;
    if (recording_ == 0 || clips_.empty()) {
        log::warn("sdl: beginClipContent without beginClip");
        return;
    }
    recording_ = 0;
    startClipContent(*clips_.back());
}

void SdlRenderer::endClip() {
    if (recording_ > 1) {
        --recording_;
        return;
    }
    if (clips_.empty()) {
        log::warn("sdl: endClip without beginClip");
        return;
    }
    // No beginClipContent() came. Starting the content now gives finishClip() a saved rectangle to
    // restore and a mode to undo.
    if (recording_ == 1) {
        recording_ = 0;
        startClipContent(*clips_.back());
    }
    finishClip(*clips_.back());
    clips_.pop_back();
}

void SdlRenderer::setTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
}

void SdlRenderer::applyClipRect() {
    if (clipRect_) {
        SDL_Rect r{clipRect_->x, clipRect_->y, clipRect_->w, clipRect_->h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// Looks for a stencil that SDL's own clip rectangle can cut, with no mask to draw and read back. A
// false result only sends the clip to startMaskClip().
bool SdlRenderer::stencilRect(const Clip& clip, PixelRect& out) {
    if (clip.stencil.size() != 1) return false;
    const Recorded& r = clip.stencil.front();
    const int limit = alphaLimit(clip.command.alphaThreshold);
    Vec2 corners[4];
    if (r.kind == Recorded::Kind::Quad) {
        // Below threshold 1 alpha decides: a texture may have holes, and a colour at or below the
        // limit masks nothing. From 1 upwards the quad counts by its outline alone.
        if (clip.command.alphaThreshold < 1 && (r.quad.texture || r.quad.color.a <= limit)) return false;
        QuadVertex v[4];
        quadVertices(r.quad, v);
        for (int i = 0; i < 4; ++i) corners[i] = toPixels(v[i].position);
    } else if (r.kind == Recorded::Kind::Polygon) {
        const PolygonCommand& p = r.polygon;
        // A polygon with no fill draws at most its border, so the fill is tested at any threshold.
        // A visible border would reach beyond the four points.
        if (r.points.size() != 4 || p.fill.a <= limit) return false;
        if (p.borderWidth > 0 && p.border.a > 0) return false;
        for (int i = 0; i < 4; ++i) corners[i] = toPixels(p.transform.apply(r.points[i]));
    } else {
        return false;
    }
    return axisAlignedRect(corners, out);
}

void SdlRenderer::startClipContent(Clip& clip) {
    clip.savedClip = clipRect_;
    const PixelRect visible = clipRect_ ? *clipRect_ : fullRect();
    auto hide = [&] {
        clip.mode = Clip::Mode::Hidden;
        ++hidden_;
    };
    // Inside a hidden clip this one only adds a level, which finishClip() takes off again; drawing
    // resumes when hidden_ is back at 0.
    if (hidden_) return hide();
    if (clip.stencil.empty()) {
        // An empty mask: nothing shows, or everything when inverted.
        if (clip.command.inverted)
            clip.mode = Clip::Mode::Rect;
        else
            hide();
        return;
    }
    PixelRect rect;
    if (!clip.command.inverted && stencilRect(clip, rect)) {
        // A nested clip can only narrow the one in force: x 10 to 110 inside x 50 to 200 leaves 50
        // to 110.
        rect = rect.intersect(visible);
        if (rect.empty()) return hide();
        clip.mode = Clip::Mode::Rect;
        clipRect_ = rect;
        applyClipRect();
        ++stats_.rectClips;
        return;
    }
    startMaskClip(clip);
}

SDL_Texture* SdlRenderer::poolTexture(std::vector<SDL_Texture*>& pool, size_t depth) {
    // One texture for each nesting depth, kept until releasePools(). A nested mask needs its own
    // pair because the outer content is still being drawn; clips that follow each other at one
    // depth share a pair.
    while (pool.size() <= depth) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pixelW_, pixelH_);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        pool.push_back(t);
    }
    poolW_ = pixelW_;
    poolH_ = pixelH_;
    return pool[depth];
}

void SdlRenderer::releasePools() {
    for (SDL_Texture* t : maskPool_) SDL_DestroyTexture(t);
    for (SDL_Texture* t : contentPool_) SDL_DestroyTexture(t);
    maskPool_.clear();
    contentPool_.clear();
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
}

void SdlRenderer::startMaskClip(Clip& clip) {
    // Counts the other open clips that hold a mask. Two masks with a rectangle clip between them
    // get depths 0 and 1.
    size_t depth = 0;
    for (const auto& c : clips_)
        if (c.get() != &clip && c->mode == Clip::Mode::Mask) ++depth;
    if (SDL_RenderTargetSupported(renderer_)) {
        clip.mask = poolTexture(maskPool_, depth);
        clip.content = poolTexture(contentPool_, depth);
    }
    if (!clip.mask || !clip.content) {
        if (!warnedNoTargets_) log::warn("sdl: no render targets (%s); clipping nodes do not clip", SDL_GetError());
        warnedNoTargets_ = true;
        // Rect mode with clipRect_ left alone: the content shows unclipped by this node but still
        // inside the outer clip.
        clip.mode = Clip::Mode::Rect;
        return;
    }
    clip.savedTarget = SDL_GetRenderTarget(renderer_);

    // The mask: the stencil's primitives on transparent black.
    setTarget(clip.mask);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const bool shapes = clip.command.alphaThreshold >= 1;
    trackBounds_ = true;
    // A minimum above the maximum means that flush() has seen no vertex, which the test after the
    // loop relies on.
    boundsMin_[0] = boundsMin_[1] = std::numeric_limits<float>::max();
    boundsMax_[0] = boundsMax_[1] = std::numeric_limits<float>::lowest();
    for (Recorded& r : clip.stencil) {
        switch (r.kind) {
            case Recorded::Kind::Quad: emitQuad(r.quad, shapes); break;
            case Recorded::Kind::Polygon: {
                // The recorded command may still point into the caller's memory, so a copy is
                // aimed at the points the clip owns; text below is handled alike.
                PolygonCommand p = r.polygon;
                p.points = r.points.data();
                p.count = r.points.size();
                emitPolygon(p, shapes);
                break;
            }
            case Recorded::Kind::Text: {
                TextCommand t = r.textCommand;
                t.text = r.text;
                t.font = r.font;
                emitText(t, shapes);
                break;
            }
        }
    }
    trackBounds_ = false;

    const PixelRect visible = clip.savedClip ? *clip.savedClip : fullRect();
    PixelRect bounds;
    if (boundsMax_[0] >= boundsMin_[0]) {
        // Rounding outwards takes in partly covered pixels: 10.2 to 20.1 becomes 10 to 21.
        int x0 = static_cast<int>(std::floor(boundsMin_[0])), y0 = static_cast<int>(std::floor(boundsMin_[1]));
        int x1 = static_cast<int>(std::ceil(boundsMax_[0])), y1 = static_cast<int>(std::ceil(boundsMax_[1]));
        bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    // finishMaskClip() reads back and copies only this region. An inverted clip also shows content
    // away from the stencil, so it needs the whole visible area.
    clip.region = clip.command.inverted ? visible : bounds.intersect(visible);
    if (clip.region.empty()) {
        // The target has to be put back here, as the end of a hidden clip restores only the clip
        // rectangle.
        setTarget(clip.savedTarget);
        applyClipRect();
        clip.mode = Clip::Mode::Hidden;
        ++hidden_;
        return;
    }

    // The content: drawn on transparent black, only inside the region.
    setTarget(clip.content);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    clipRect_ = clip.region;
    applyClipRect();
    clip.mode = Clip::Mode::Mask;
    ++stats_.maskClips;
}

void SdlRenderer::finishMaskClip(Clip& clip) {
    const PixelRect& R = clip.region;
    const SDL_Rect rect{R.x, R.y, R.w, R.h};
    const size_t bytes = static_cast<size_t>(R.w) * static_cast<size_t>(R.h) * 4;
    std::vector<uint8_t> mask(bytes), content(bytes);
    setTarget(clip.mask);
    SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, mask.data(), R.w * 4);
    setTarget(clip.content);
    SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, content.data(), R.w * 4);

    // Keep the content where the mask lets it through. Drawing onto
    // transparent black left the colours multiplied by their alpha; undo
    // that so the normal blend below does not darken soft edges.
    const int limit = alphaLimit(clip.command.alphaThreshold);
    const bool inverted = clip.command.inverted;
    for (size_t i = 0; i < bytes; i += 4) {
        bool keep = (mask[i + 3] > limit) != inverted;
        uint8_t* px = &content[i];
        if (!keep || px[3] == 0) {
            px[0] = px[1] = px[2] = px[3] = 0;
        } else if (px[3] < 255) {
            // Red drawn at half alpha reads back as (128, 0, 0, 128) and becomes (255, 0, 0, 128).
            // Additive drawing can leave a colour above its alpha, and the limit of 255 keeps that
            // from wrapping round in a byte.
            for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::min(255, px[k] * 255 / px[3]));
        }
    }

    // Restored before the copy, so that the result lands in the outer clip's target and is cut by
    // its rectangle.
    setTarget(clip.savedTarget);
    clipRect_ = clip.savedClip;
    applyClipRect();
    if (!scratch_) {
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pixelW_, pixelH_);
        if (scratch_) SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    }
    if (!scratch_) return;
    // The region's pixels sit in the top-left corner of the scratch texture, wherever the region
    // lies on screen.
    const SDL_Rect src{0, 0, R.w, R.h};
    SDL_UpdateTexture(scratch_, &src, content.data(), R.w * 4);
    SDL_RenderCopy(renderer_, scratch_, &src, &rect);
}

void SdlRenderer::finishClip(Clip& clip) {
    switch (clip.mode) {
        // A mask clip restores its rectangle itself, because it has to do so before it draws.
        case Clip::Mode::Mask: finishMaskClip(clip); return;
        case Clip::Mode::Hidden: --hidden_; break;
        case Clip::Mode::Rect:
        case Clip::Mode::Recording: break;
    }
    clipRect_ = clip.savedClip;
    applyClipRect();
}

} // namespace engine::sdl
