/*
 * Turns quads, polygons and text in scene points into triangles in output pixels and draws them
 * with SDL_RenderGeometry. A draw call is recorded while a clip's stencil is open, dropped while a
 * clip is hidden, and otherwise emitted at once. The emit methods collect vertices and indices in
 * two shared lists, which flush() sends and empties. The clipping code draws its masks through the
 * same emit methods. beginFrame() has to come first, since it sets the scale and the pixel size
 * that the rest works with.
 */
#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/detail/clip_state.h"
#include "engine/backend/sdl/sdl_texture.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {

SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

constexpr Color4 kMaskWhite{255, 255, 255, 255};

} // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
    // Rectangles that do not overlap give a size of 0 and not a negative one: x 0 to 10 with x 20
    // to 30 gives x 20 and width 0.
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), serial_(registerRenderer()) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    // These textures belong to the SDL renderer, so this object has to be destroyed before it.
    text_.clear();
    releasePools();
    unregisterRenderer(serial_);
}

Vec2 SdlRenderer::toPixels(Vec2 p) const {
    // Scene y counts up from the bottom and pixel y down from the top. With a scene of 480 x 320
    // on 960 x 640 pixels, (100, 300) becomes (200, 40).
    return {p.x * sx_, (heightPoints_ - p.y) * sy_};
}

void SdlRenderer::beginFrame(const FrameInfo& frame) {
    if (!clips_.empty() || recording_ || hidden_) {
        if (!warnedUnbalanced_) log::warn("sdl: a frame ended with clips still open");
        warnedUnbalanced_ = true;
        // Leftover clips are dropped without being finished; the target, viewport and clip
        // rectangle they may have left are reset below.
        clips_.clear();
        recording_ = hidden_ = 0;
    }
    // This comes before the size query, because SDL reports the size of the current target, which
    // could still be a clip's texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // At least 1, so that the scale and the mask textures never get a zero size.
    pixelW_ = std::max(w, 1);
    pixelH_ = std::max(h, 1);
    Size pts = frame.windowSize;
    // Without a scene size one point is one pixel.
    if (pts.width <= 0 || pts.height <= 0) pts = {static_cast<float>(pixelW_), static_cast<float>(pixelH_)};
    // Letterboxed, everything draws relative to the box (an SDL viewport
    // moves and clips it; render targets keep their own).
    SDL_Rect box{0, 0, pixelW_, pixelH_};
    if (letterbox_) {
        Rect r = letterboxRect({static_cast<float>(pixelW_), static_cast<float>(pixelH_)}, pts);
        box = {static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
               std::max(1, static_cast<int>(std::lround(r.size.width))), std::max(1, static_cast<int>(std::lround(r.size.height)))};
        // From here on the pixel size is the box's, so the scale, the clip rectangles and the mask
        // textures are all relative to the box.
        pixelW_ = box.w;
        pixelH_ = box.h;
    }
    sx_ = pixelW_ / pts.width;
    sy_ = pixelH_ / pts.height;
    heightPoints_ = pts.height;
    // Mask textures are as large as the drawing area, so a change of size makes the old ones
    // useless.
    if (poolW_ != pixelW_ || poolH_ != pixelH_) releasePools();
    clipRect_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const Color4& c = frame.clearColor;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_); // the whole output, bars included
    if (letterbox_) SDL_RenderSetViewport(renderer_, &box);
}

void SdlRenderer::endFrame() {
    while (!clips_.empty()) {
        if (!warnedUnbalanced_) log::warn("sdl: a frame ended with clips still open");
        warnedUnbalanced_ = true;
        // With recording_ at 0, endClip() closes the top clip instead of only stepping out of a
        // nested one, so each turn removes a clip and the loop ends.
        recording_ = 0;
        endClip();
    }
    hidden_ = 0;
    text_.trim();
}

void SdlRenderer::prepareTexture(const RefPtr<Texture>& texture) {
    decodeInBackground(texture);
}

SDL_Texture* SdlRenderer::sdlTexture(const Texture* t) {
    return t ? textureFor(*t, renderer_, serial_) : nullptr;
}

void SdlRenderer::appendVertex(Vec2 windowPoint, Color4 color, Vec2 uv) {
    SDL_Vertex v;
    Vec2 px = toPixels(windowPoint);
    v.position = {px.x, px.y};
    v.color = {color.r, color.g, color.b, color.a};
    v.tex_coord = {uv.x, uv.y};
    vertices_.push_back(v);
}

// Two triangles over the last four vertices (corners in order around the
// quad). SDL's software renderer takes two triangles that make an upright
// rectangle of one colour for a plain rectangle copy: it reads the corners
// as top-left and bottom-right of the second triangle and keeps only their
// texture coordinates. So an upright quad gets triangles that both hold its
// top-left and bottom-right corners, and one whose picture is turned on it
// (a rotated sheet frame, a sprite turned by 90 degrees) or that adds an
// untextured colour is nudged by a 1/512 pixel so that it stays triangles.
void SdlRenderer::finishQuad(bool textured, BlendMode blend) {
    // Indices count from the start of the shared list, so several quads can wait there for one
    // flush().
    const int b = static_cast<int>(vertices_.size()) - 4;
    SDL_Vertex* v = &vertices_[static_cast<size_t>(b)];
    auto same = [](float x, float y) { return x == y; };
    // Either the edge from corner 0 to corner 1 runs level, or it runs up and down, as in a quad
    // turned by 90 degrees.
    const bool upright = (same(v[0].position.x, v[3].position.x) && same(v[1].position.x, v[2].position.x) &&
                          same(v[0].position.y, v[1].position.y) && same(v[2].position.y, v[3].position.y)) ||
                         (same(v[0].position.x, v[1].position.x) && same(v[2].position.x, v[3].position.x) &&
                          same(v[0].position.y, v[3].position.y) && same(v[1].position.y, v[2].position.y));
    if (upright) {
        bool plainCopy = textured || blend == BlendMode::Normal;
        for (int i = 0; i < 4 && plainCopy && textured; ++i)
            for (int j = i + 1; j < 4; ++j) {
                // The picture lies straight when corners with the same x share u and corners with
                // the same y share v. Turned by 90 degrees, the two left corners differ in u. A
                // mirrored picture still passes.
                if (v[i].position.x == v[j].position.x && v[i].tex_coord.x != v[j].tex_coord.x) plainCopy = false;
                if (v[i].position.y == v[j].position.y && v[i].tex_coord.y != v[j].tex_coord.y) plainCopy = false;
            }
        if (plainCopy) {
            int tl = 0, br = 0;
            for (int i = 1; i < 4; ++i) {
                // Pixel y grows downwards, so the smallest x + y is the top-left corner and the
                // largest the bottom-right: (10,10), (30,10), (30,20), (10,20) give 20, 40, 50 and
                // 30.
                if (v[i].position.x + v[i].position.y < v[tl].position.x + v[tl].position.y) tl = i;
                if (v[i].position.x + v[i].position.y > v[br].position.x + v[br].position.y) br = i;
            }
            if (tl == br) {
                // No area (a space glyph of a bitmap font): nothing to draw,
                // and no two other corners to pair with.
                vertices_.resize(static_cast<size_t>(b));
                return;
            }
            int others[2], n = 0;
            for (int i = 0; i < 4; ++i)
                if (i != tl && i != br) others[n++] = i;
            // Each triangle takes the diagonal and one of the other corners. With tl 0 and br 2
            // this gives 0 1 2 and 0 2 3.
            const int idx[6] = {b + tl, b + others[0], b + br, b + tl, b + br, b + others[1]};
            indices_.insert(indices_.end(), idx, idx + 6);
            return;
        }
        v[0].position.x += 1.0f / 512;
    }
    const int idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void SdlRenderer::flush(SDL_Texture* texture, BlendMode blend) {
    // Nothing to draw, as when the picture is missing or the quads had no area.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    // Set while a mask is drawn: startMaskClip() takes the region it has to read back from these
    // pixel bounds.
    if (trackBounds_) {
        for (const SDL_Vertex& v : vertices_) {
            boundsMin_[0] = std::min(boundsMin_[0], v.position.x);
            boundsMin_[1] = std::min(boundsMin_[1], v.position.y);
            boundsMax_[0] = std::max(boundsMax_[0], v.position.x);
            boundsMax_[1] = std::max(boundsMax_[1], v.position.y);
        }
    }
    // SDL keeps the blend mode on the texture, or on the renderer for plain colours. A texture can
    // be drawn with either blend, so the mode is set before each call.
    if (texture)
        SDL_SetTextureBlendMode(texture, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::emitQuad(const QuadCommand& q, bool shape) {
    SDL_Texture* tex = nullptr;
    // A shape is drawn in opaque white without its picture, so a quad whose picture cannot be
    // shown still masks.
    if (!shape && q.texture) {
        tex = sdlTexture(q.texture);
        if (!tex) return; // a picture that cannot be shown draws nothing
    }
    QuadVertex v[4];
    quadVertices(q, v);
    for (const QuadVertex& c : v) appendVertex(c.position, shape ? kMaskWhite : q.color, c.uv);
    finishQuad(tex != nullptr, shape ? BlendMode::Normal : q.blend);
    flush(tex, shape ? BlendMode::Normal : q.blend);
}

void SdlRenderer::drawQuad(const QuadCommand& q) {
    if (recording_) {
        Recorded r;
        r.kind = Recorded::Kind::Quad;
        r.quad = q;
        record(std::move(r));
        return;
    }
    if (hidden_) return;
    emitQuad(q, false);
}

void SdlRenderer::drawQuads(const QuadCommand* quads, size_t count) {
    if (recording_ || hidden_) {
        for (size_t i = 0; i < count; ++i) drawQuad(quads[i]);
        return;
    }
    // One geometry call per run of quads sharing a texture and a blend.
    size_t i = 0;
    // Runs are not reordered, since later quads lie over earlier ones: textures A, A, B, A make
    // three calls.
    while (i < count) {
        const Texture* t = quads[i].texture;
        BlendMode blend = quads[i].blend;
        SDL_Texture* tex = sdlTexture(t);
        size_t j = i;
        for (; j < count && quads[j].texture == t && quads[j].blend == blend; ++j) {
            // Steps over the quads of a missing picture; j still reaches the end of the run, and
            // flush() finds nothing to draw.
            if (t && !tex) continue;
            QuadVertex v[4];
            quadVertices(quads[j], v);
            for (const QuadVertex& c : v) appendVertex(c.position, quads[j].color, c.uv);
            finishQuad(tex != nullptr, blend);
        }
        flush(tex, blend);
        i = j;
    }
}

void SdlRenderer::emitPolygon(const PolygonCommand& p, bool shape) {
    if (!p.points || p.count == 0) return;
    const AffineTransform& m = p.transform;
    // Four points go out as a quad, so that an upright rectangle gets the diagonal finishQuad()
    // picks.
    if (p.count == 4 && p.fill.a > 0) {
        for (size_t i = 0; i < 4; ++i) appendVertex(m.apply(p.points[i]), shape ? kMaskWhite : p.fill, {});
        finishQuad(false, BlendMode::Normal);
    } else if (p.count >= 3 && p.fill.a > 0) {
        size_t base = vertices_.size();
        for (size_t i = 0; i < p.count; ++i) appendVertex(m.apply(p.points[i]), shape ? kMaskWhite : p.fill, {});
        // A fan around the first point, which suits convex outlines: five points give 0 1 2, 0 2 3
        // and 0 3 4.
        for (size_t i = 1; i + 1 < p.count; ++i) {
            int idx[3] = {static_cast<int>(base), static_cast<int>(base + i), static_cast<int>(base + i + 1)};
            indices_.insert(indices_.end(), idx, idx + 3);
        }
    }
    if (p.borderWidth > 0 && p.border.a > 0 && p.count >= 2) {
        // Each edge a bar of the border's width centred on it, stretched by
        // half the width at both ends so the corners close.
        const float hw = p.borderWidth / 2;
        // Two points are a single line and would otherwise be drawn there and back; with three or
        // more the last edge returns to the first point.
        const size_t edges = p.count == 2 ? 1 : p.count;
        for (size_t i = 0; i < edges; ++i) {
            Vec2 a = p.points[i], b = p.points[(i + 1) % p.count];
            Vec2 d = b - a;
            float len = d.length();
            // Two equal points have no direction, and 1 / len would divide by zero.
            if (len <= 0) continue;
            // Worked out before the transform, so the border scales and turns with the shape.
            // Width 2 on the edge (0,0) to (10,0) gives the bar (-1,-1), (11,-1), (11,1), (-1,1).
            Vec2 dir = d * (1 / len), n{-dir.y * hw, dir.x * hw}, ext = dir * hw;
            Color4 c = shape ? kMaskWhite : p.border;
            appendVertex(m.apply(a - ext - n), c, {});
            appendVertex(m.apply(b + ext - n), c, {});
            appendVertex(m.apply(b + ext + n), c, {});
            appendVertex(m.apply(a - ext + n), c, {});
            finishQuad(false, BlendMode::Normal);
        }
    }
    // Fill and border share one call, with the fill first so that the border lies on top.
    flush(nullptr, BlendMode::Normal);
}

void SdlRenderer::drawPolygon(const PolygonCommand& p) {
    if (recording_) {
        Recorded r;
        r.kind = Recorded::Kind::Polygon;
        r.polygon = p;
        // The points are copied because the stencil is drawn after this call has returned. With
        // null points the count is taken as 0 and the range is empty.
        r.points.assign(p.points, p.points + (p.points ? p.count : 0));
        record(std::move(r));
        return;
    }
    if (hidden_) return;
    emitPolygon(p, false);
}

void SdlRenderer::emitText(const TextCommand& t, bool shape) {
    if (t.text.empty()) return;
    const AffineTransform& m = t.transform;
    // Render at the pixel density the text ends up with on screen.
    float yScale = std::sqrt(m.c * m.c + m.d * m.d) * sy_;
    // The length of the transform's y axis gives the scale even for turned text: font size 20 at
    // scale 1.5 with sy_ 2 is rendered at 60 pixels. The lower bounds keep text scaled down to
    // nothing from asking for size 0.
    int pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * std::max(yScale, 0.05f))));
    float pxPerPoint = pixelSize / std::max(t.fontSize, 0.01f);
    float lineHeight = text_.lineHeight(t.font, t.fontSize);
    if (lineHeight <= 0) return;

    size_t start = 0;
    // The loop ends after the piece behind the last newline. A line without a texture draws
    // nothing but still counts, so the lines after it keep their place.
    for (int lineNo = 0;; ++lineNo) {
        size_t nl = t.text.find('\n', start);
        std::string_view line = t.text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        TextCache::Line l = text_.line(renderer_, t.font, pixelSize, line);
        if (l.texture) {
            float w = l.width / pxPerPoint, h = l.height / pxPerPoint;
            float x = 0;
            if (t.align == TextAlign::Center) x = (t.box.width - w) / 2;
            if (t.align == TextAlign::Right) x = t.box.width - w;
            // Lines go down from the top of the box: with height 100 and line height 24 the third
            // one starts at 52.
            float top = t.box.height - lineNo * lineHeight;
            Color4 c = shape ? kMaskWhite : t.color;
            // Row 0 of the texture is the top of the text, so the two lower corners take v = 1.
            appendVertex(m.apply({x, top - h}), c, {0, 1});
            appendVertex(m.apply({x + w, top - h}), c, {1, 1});
            appendVertex(m.apply({x + w, top}), c, {1, 0});
            appendVertex(m.apply({x, top}), c, {0, 0});
            finishQuad(!shape, BlendMode::Normal);
            // Each line has its own texture and so its own call. As a shape the line's whole box
            // counts, not its letters.
            flush(shape ? nullptr : l.texture, BlendMode::Normal);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

void SdlRenderer::drawText(const TextCommand& t) {
    if (recording_) {
        Recorded r;
        r.kind = Recorded::Kind::Text;
        r.textCommand = t;
        // The command may refer to the caller's strings, so their contents are kept here;
        // startMaskClip() puts them into the copy it draws.
        r.text.assign(t.text);
        r.font.assign(t.font);
        record(std::move(r));
        return;
    }
    if (hidden_) return;
    emitText(t, false);
}

Size SdlRenderer::measureText(std::string_view font, float fontSize, std::string_view text) {
    return text_.measure(font, fontSize, text);
}

} // namespace engine::sdl
