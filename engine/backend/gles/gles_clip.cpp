// Clipping for the GLES renderer with stencil bits; the approach is described
// in gles_renderer.h.
#include <GLES2/gl2.h>

#include <cmath>

#include "engine/backend/gles/gles_renderer.h"
#include "engine/core/log.h"

namespace engine::gles {

void GlesRenderer::useStencilProgram(bool on) {
    if (on == thresholdActive_) return;
    glUseProgram(on ? thresholdProgram_.id() : program_.id());
    thresholdActive_ = on;
}

// Content is drawn where the bits of every open clip are set.
void GlesRenderer::applyStencilTest() {
    GLuint mask = 0;
    for (const Clip& c : clips_) mask |= c.bit;
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (mask == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
}

void GlesRenderer::beginClip(const ClipCommand& c) {
    flush();
    if (recording_) {
        ++recording_; // a clipping node inside a stencil: its primitives join the mask
        return;
    }
    Clip clip;
    clip.command = c;
    const size_t level = clips_.size() + 1;
    if (stencilBits_ == 0) {
        if (!warnedNoStencil_ && ready_) log::warn("gles: the context has no stencil bits; clipping nodes do not clip");
        warnedNoStencil_ = true;
    } else if (level > static_cast<size_t>(stencilBits_)) {
        if (!warnedDepth_) log::warn("gles: clips nested deeper than %d do not clip", stencilBits_);
        warnedDepth_ = true;
    } else {
        clip.bit = static_cast<uint8_t>(1u << (level - 1));
    }
    clips_.push_back(clip);
    recording_ = 1;
    if (!ready_) return;
    // The stencil's primitives change no colour.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (!clip.bit) {
        glStencilMask(0);
        return;
    }
    ++stats_.stencilClips;
    // The bit starts clear (set when inverted) everywhere; the primitives
    // set (clear) it where they cover.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(clip.bit);
    glClearStencil(c.inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, c.inverted ? 0 : 0xFF, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    if (c.alphaThreshold < 1) {
        // Alpha bytes above floor(threshold x 255) count, as in the SDL renderer.
        const float limit = std::floor(std::max(c.alphaThreshold, 0.0f) * 255);
        useStencilProgram(true);
        glUniform1f(limitUniform_, (limit + 0.5f) / 255);
    }
}

void GlesRenderer::beginClipContent() {
    if (recording_ > 1) return;
    if (recording_ == 0 || clips_.empty()) {
        log::warn("gles: beginClipContent without beginClip");
        return;
    }
    flush();
    recording_ = 0;
    if (!ready_) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    useStencilProgram(false);
    applyStencilTest();
}

void GlesRenderer::endClip() {
    if (recording_ > 1) {
        --recording_;
        return;
    }
    if (clips_.empty()) {
        log::warn("gles: endClip without beginClip");
        return;
    }
    flush();
    clips_.pop_back();
    recording_ = 0;
    if (!ready_) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    useStencilProgram(false);
    applyStencilTest();
}

} // namespace engine::gles
