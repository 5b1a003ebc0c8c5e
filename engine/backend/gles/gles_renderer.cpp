/*
 * Turns the scene's quads, polygons and text into indexed triangles and draws them in batches with
 * OpenGL ES 2.0. beginFrame() makes the GL objects when needed, fixes the viewport and scale, and
 * clears; the draw calls then append to vertices_ and indices_, which flush() sends whenever
 * texture, blend or room runs out. Work that changes GL state between primitives has to flush
 * first, because gathered triangles are drawn with the state in force at the flush. While ready_
 * is false, drawing does nothing.
 */
#include "engine/backend/gles/gles_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/gles/gles_texture.h"
#include "engine/core/log.h"

namespace engine::gles {
namespace {

// Positions arrive in window points; u_scale (2 / the window in points) takes
// them to clip space, whose y is up as the window's is.
const char* kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texture coordinates want highp where the fragment stage has it: mediump
// cannot address every texel of a large sheet.
const char* kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Stencils with an alpha threshold: only pixels above it mark the mask.
const char* kThresholdFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform float u_limit;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a < u_limit) discard;
    gl_FragColor = c;
}
)";

// Full batches hold indices 0 to 65534, which fit uint16_t.
constexpr size_t kMaxBatchVertices = 65535; // 16-bit indices

void setBlend(BlendMode b) {
    if (b == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

GlesRenderer::GlesRenderer() : serial_(registerRenderer()) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

// Objects are released only while ready_, so after contextLost() no GL call is made here. The
// serial must still be registered during the release, which looks up textures by it.
GlesRenderer::~GlesRenderer() {
    if (ready_) releaseObjects();
    unregisterRenderer(serial_);
}

// Negative sizes become 0, and a 0 on either side makes beginFrame() take the current viewport's
// size instead.
void GlesRenderer::setOutputSize(int width, int height) {
    outputW_ = std::max(width, 0);
    outputH_ = std::max(height, 0);
}

// Every stored name is dropped, not deleted: in a new context the same number could belong to
// another object. With ready_ false, the next beginFrame() runs setUp() again.
void GlesRenderer::contextLost() {
    program_.forget();
    thresholdProgram_.forget();
    buffers_[0] = buffers_[1] = 0;
    white_ = 0;
    text_.forget();
    // Uploads were keyed by the old serial; a new one uploads again.
    unregisterRenderer(serial_);
    serial_ = registerRenderer();
    ready_ = false;
    vertices_.clear();
    indices_.clear();
}

void GlesRenderer::releaseObjects() {
    program_.destroy();
    thresholdProgram_.destroy();
    // Both buffers are made by one glGenBuffers call, so testing the first covers the pair.
    if (buffers_[0]) glDeleteBuffers(2, buffers_);
    buffers_[0] = buffers_[1] = 0;
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
    text_.clear();
    // Textures still in use and those released but not yet deleted are two separate lists; both
    // are freed here, as no later frame will collect them.
    std::vector<GLuint> names = liveTextures(serial_);
    std::vector<GLuint> released = takeReleasedTextures(serial_);
    names.insert(names.end(), released.begin(), released.end());
    if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    ready_ = false;
}

// Makes both programs, the buffers and the white texture, and reads the context's limits. On
// failure ready_ stays false, so beginFrame() tries again each frame; failed_ keeps the log to one
// line until a set-up succeeds.
bool GlesRenderer::setUp() {
    std::string why;
    if (!program_.build(kVertexShader, kFragmentShader, &why) ||
        !thresholdProgram_.build(kVertexShader, kThresholdFragmentShader, &why)) {
        // The first program may have been built before the second failed.
        program_.destroy();
        if (!failed_) log::error("gles: cannot make the shaders: %s", why.c_str());
        failed_ = true;
        return false;
    }
    scaleUniform_ = program_.uniform("u_scale");
    textureUniform_ = program_.uniform("u_texture");
    thresholdScaleUniform_ = thresholdProgram_.uniform("u_scale");
    thresholdTextureUniform_ = thresholdProgram_.uniform("u_texture");
    limitUniform_ = thresholdProgram_.uniform("u_limit");
    glGenBuffers(2, buffers_);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter expects mipmaps; without this the one-level texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    GLint maxSide = 0, stencil = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    maxTextureSide_ = maxSide > 0 ? maxSide : 2048;
    // Clip::bit is a uint8_t, so at most eight levels can have a bit of their own.
    stencilBits_ = std::clamp(stencil, 0, 8);
    failed_ = false;
    ++stats_.contexts;
    return true;
}

// Sets all the state the drawing relies on afresh each frame, whatever was left in the context
// before.
void GlesRenderer::applyState() {
    glViewport(viewX_, viewY_, pixelW_, pixelH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    // Uniforms belong to the program in use, so each is made current in turn. The plain one comes
    // last to agree with thresholdActive_ = false, which useStencilProgram() trusts when it skips
    // a switch.
    glUseProgram(thresholdProgram_.id());
    glUniform2f(thresholdScaleUniform_, 2 / pointsW_, 2 / pointsH_);
    glUniform1i(thresholdTextureUniform_, 0);
    glUseProgram(program_.id());
    // With 960 points across, x = 480 becomes 480 x 2 / 960 - 1 = 0, the middle of the viewport.
    glUniform2f(scaleUniform_, 2 / pointsW_, 2 / pointsH_);
    glUniform1i(textureUniform_, 0);
    thresholdActive_ = false;
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
}

// The order matters: a lost context is noticed before anything is made or deleted, sizes are
// settled before applyState() uses them, and the clear comes last.
void GlesRenderer::beginFrame(const FrameInfo& frame) {
    if (!clips_.empty() || recording_) {
        if (!warnedUnbalanced_) log::warn("gles: a frame ended with clips still open");
        warnedUnbalanced_ = true;
        clips_.clear();
        recording_ = 0;
    }
    vertices_.clear();
    indices_.clear();
    // A context made since the last frame has none of our objects.
    if (ready_ && glIsProgram(program_.id()) != GL_TRUE) contextLost();
    if (!ready_) ready_ = setUp();
    if (!ready_) return;
    // Textures released since the last frame wait until here, where a context is current. After a
    // context loss the serial is new, so old names are not deleted in the new context.
    if (std::vector<GLuint> gone = takeReleasedTextures(serial_); !gone.empty())
        glDeleteTextures(static_cast<GLsizei>(gone.size()), gone.data());

    if (outputW_ > 0 && outputH_ > 0) {
        pixelW_ = outputW_;
        pixelH_ = outputH_;
    } else {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        pixelW_ = std::max(viewport[2], 1);
        pixelH_ = std::max(viewport[3], 1);
    }
    Size pts = frame.windowSize;
    if (pts.width <= 0 || pts.height <= 0) pts = {static_cast<float>(pixelW_), static_cast<float>(pixelH_)};
    viewX_ = viewY_ = 0;
    if (letterbox_) {
        // Kept because pixelH_ is about to become the letterbox's height, while viewY_ needs the
        // whole output's.
        const int outH = pixelH_;
        Rect r = letterboxRect({static_cast<float>(pixelW_), static_cast<float>(pixelH_)}, pts);
        viewX_ = static_cast<int>(std::lround(r.origin.x));
        pixelW_ = std::max(1, static_cast<int>(std::lround(r.size.width)));
        pixelH_ = std::max(1, static_cast<int>(std::lround(r.size.height)));
        // With an output 801 high and a rect 600 high at y 100.5, this gives 801 - 600 - 101 =
        // 100.
        viewY_ = outH - pixelH_ - static_cast<int>(std::lround(r.origin.y)); // GL counts from the bottom
    }
    pointsW_ = pts.width;
    pointsH_ = pts.height;
    sy_ = static_cast<float>(pixelH_) / pointsH_;
    applyState();

    const Color4& c = frame.clearColor;
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClearStencil(0);
    // glClear obeys the stencil mask, and clipping leaves it at 0, so without this the old bits
    // would survive. It ignores the viewport, so letterbox bars are cleared too.
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ++stats_.frames;
}

// Draws what is still gathered, closes clips left open, and only then trims the text cache, since
// a waiting batch may use one of its textures.
void GlesRenderer::endFrame() {
    flush();
    while (!clips_.empty()) {
        if (!warnedUnbalanced_) log::warn("gles: a frame ended with clips still open");
        warnedUnbalanced_ = true;
        // Above 1, endClip() would only count down the nesting; capped at 1, each pass closes one
        // clip.
        recording_ = std::min(recording_, 1);
        endClip();
    }
    recording_ = 0;
    if (ready_) text_.trim();
}

GLuint GlesRenderer::glTexture(const Texture* t) {
    return t ? textureFor(*t, serial_, maxTextureSide_) : 0;
}

// Call this before adding vertices or reading vertices_.size(), because a flush empties both
// arrays and restarts the indices at 0.
void GlesRenderer::batch(GLuint texture, BlendMode blend, size_t vertices) {
    if (!indices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    if (vertices_.size() + vertices > kMaxBatchVertices) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void GlesRenderer::vertex(Vec2 p, Color4 c, Vec2 uv) {
    vertices_.push_back({p.x, p.y, uv.x, uv.y, {c.r, c.g, c.b, c.a}});
}

// Indexes the last four vertices as triangles 0-1-2 and 0-2-3, so they must have been added just
// before, in order around the quad.
void GlesRenderer::quadIndices() {
    const auto b = static_cast<uint16_t>(vertices_.size() - 4);
    const uint16_t idx[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                             b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void GlesRenderer::flush() {
    // Vertices without indices draw nothing, and without a set-up context there is nothing to draw
    // with; either way the arrays must not carry over.
    if (indices_.empty() || !ready_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // The pointers are byte offsets into the buffer bound to GL_ARRAY_BUFFER at the time of the
    // call, so that binding has to come first.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    // The batch's texture is bound only here, so binding others while triangles are gathered, as a
    // text upload does, does no harm. White times the vertex colour leaves a plain colour.
    glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : white_);
    setBlend(batchBlend_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

void GlesRenderer::emitQuad(const QuadCommand& q) {
    GLuint tex = 0;
    if (q.texture) {
        // The texture is resolved before batch(), so a failure leaves the current batch untouched.
        tex = glTexture(q.texture);
        if (!tex) return; // a picture that cannot be shown draws nothing
    }
    QuadVertex v[4];
    quadVertices(q, v);
    batch(tex, q.blend, 4);
    for (const QuadVertex& c : v) vertex(c.position, q.color, c.uv);
    quadIndices();
}

void GlesRenderer::drawQuad(const QuadCommand& q) {
    if (ready_) emitQuad(q);
}

void GlesRenderer::drawQuads(const QuadCommand* quads, size_t count) {
    if (!ready_) return;
    for (size_t i = 0; i < count; ++i) emitQuad(quads[i]);
}

void GlesRenderer::drawPolygon(const PolygonCommand& p) {
    if (!ready_ || !p.points || p.count == 0) return;
    const AffineTransform& m = p.transform;
    if (p.count >= 3 && p.fill.a > 0) {
        batch(0, BlendMode::Normal, p.count);
        // Read after batch(), which may have emptied the array.
        const auto base = static_cast<uint16_t>(vertices_.size());
        for (size_t i = 0; i < p.count; ++i) vertex(m.apply(p.points[i]), p.fill, {});
        // A fan around the first point, which suits convex outlines: five points give 0-1-2, 0-2-3
        // and 0-3-4.
        for (size_t i = 1; i + 1 < p.count; ++i) {
            const uint16_t idx[3] = {base, static_cast<uint16_t>(base + i), static_cast<uint16_t>(base + i + 1)};
            indices_.insert(indices_.end(), idx, idx + 3);
        }
    }
    if (p.borderWidth > 0 && p.border.a > 0 && p.count >= 2) {
        // Each edge a bar of the border's width centred on it, stretched by
        // half the width at both ends so the corners close.
        const float hw = p.borderWidth / 2;
        // Two points make a single edge; wrapping round would draw the same bar twice.
        const size_t edges = p.count == 2 ? 1 : p.count;
        for (size_t i = 0; i < edges; ++i) {
            Vec2 a = p.points[i], b = p.points[(i + 1) % p.count];
            Vec2 d = b - a;
            float len = d.length();
            // Repeated points have no direction, and 1 / len would divide by zero.
            if (len <= 0) continue;
            // For an edge from (0, 0) to (10, 0) with width 2, ext is (1, 0) and n is (0, 1), so
            // the bar runs from (-1, -1) to (11, 1). The transform comes afterwards and scales the
            // border too.
            Vec2 dir = d * (1 / len), n{-dir.y * hw, dir.x * hw}, ext = dir * hw;
            batch(0, BlendMode::Normal, 4);
            vertex(m.apply(a - ext - n), p.border, {});
            vertex(m.apply(b + ext - n), p.border, {});
            vertex(m.apply(b + ext + n), p.border, {});
            vertex(m.apply(a - ext + n), p.border, {});
            quadIndices();
        }
    }
}

void GlesRenderer::drawText(const TextCommand& t) {
    if (!ready_ || t.text.empty()) return;
    const AffineTransform& m = t.transform;
    // Render at the pixel density the text ends up with on screen.
    float yScale = std::sqrt(m.c * m.c + m.d * m.d) * sy_;
    // A 20-point font at a vertical scale of 1.5 is rendered at 30 pixels, and a texture 36 pixels
    // high then covers 36 / 1.5 = 24 points. The lower limits keep tiny scales from asking for
    // size 0.
    int pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * std::max(yScale, 0.05f))));
    float pxPerPoint = static_cast<float>(pixelSize) / std::max(t.fontSize, 0.01f);
    float lineHeight = text_.fonts().lineHeight(t.font, t.fontSize);
    if (lineHeight <= 0) return;

    size_t start = 0;
    for (int lineNo = 0;; ++lineNo) {
        size_t nl = t.text.find('\n', start);
        std::string_view line = t.text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        GlesTextCache::Line l = text_.line(t.font, pixelSize, line);
        // Empty lines have no texture but still count in lineNo, so they leave their gap.
        if (l.texture) {
            float w = static_cast<float>(l.width) / pxPerPoint, h = static_cast<float>(l.height) / pxPerPoint;
            float x = 0;
            if (t.align == TextAlign::Center) x = (t.box.width - w) / 2;
            if (t.align == TextAlign::Right) x = t.box.width - w;
            // Lines go down from the box's top: in a box 100 high with lines of 24, the third
            // starts at 100 - 2 x 24 = 52.
            float top = t.box.height - static_cast<float>(lineNo) * lineHeight;
            batch(l.texture, BlendMode::Normal, 4);
            // The bitmap's first row was uploaded at v = 0, so the upper corners take v = 0 and
            // the lower ones v = 1.
            vertex(m.apply({x, top - h}), t.color, {0, 1});
            vertex(m.apply({x + w, top - h}), t.color, {1, 1});
            vertex(m.apply({x + w, top}), t.color, {1, 0});
            vertex(m.apply({x, top}), t.color, {0, 0});
            quadIndices();
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

// Does not look at ready_, so text can be measured before the first frame.
Size GlesRenderer::measureText(std::string_view font, float fontSize, std::string_view text) {
    return text_.fonts().measure(font, fontSize, text);
}

} // namespace engine::gles
