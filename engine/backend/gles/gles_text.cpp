/*
 * Renders lines of text into textures and keeps them for reuse across frames. line() looks a line
 * up by font file, pixel size and text, and on a miss renders and uploads it; trim() advances the
 * frame count and deletes lines unused for too long. clear() needs the context current, while
 * forget() drops the names without GL calls.
 */
#include "engine/backend/gles/gles_text.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/core/log.h"

namespace engine::gles {

GlesTextCache::~GlesTextCache() {
    // The renderer clears or forgets the lines while its context is known;
    // nothing here may call GL on a context that is not current.
    lines_.clear();
}

GlesTextCache::Line GlesTextCache::line(std::string_view font, int pixelSize, std::string_view text) {
    if (text.empty()) return {};
    std::string key = fonts_.fontPath(font);
    // The separators keep the parts apart: size 1 with "2x" and size 12 with "x" would otherwise
    // share a key.
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.line;
    }
    // Lines that render to nothing or fail to upload are stored as well, so they are not tried
    // again every frame.
    Entry e;
    e.lastUsed = frame_;
    TextLine glyphs = fonts_.render(font, pixelSize, text);
    if (!glyphs.empty()) {
        // White texels with the glyph's coverage as alpha let the vertex colour tint the text.
        std::vector<uint8_t> rgba(glyphs.alpha.size() * 4, 255);
        for (size_t i = 0; i < glyphs.alpha.size(); ++i) rgba[i * 4 + 3] = glyphs.alpha[i];
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name != 0) {
            glBindTexture(GL_TEXTURE_2D, name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            // Line sizes are rarely powers of two, and core ES 2.0 samples such textures as black
            // unless they clamp.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Older errors are drained so the check below sees only this upload's.
            while (glGetError() != GL_NO_ERROR) {
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, glyphs.width, glyphs.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.data());
            if (GLenum err = glGetError(); err != GL_NO_ERROR) {
                // Wider than the GL's largest texture, most likely: the line
                // is left out rather than drawn as a black box.
                if (!warnedUpload_)
                    log::warn("gles: cannot upload a line of text of %dx%d pixels (GL error 0x%x); it is not drawn",
                              glyphs.width, glyphs.height, err);
                warnedUpload_ = true;
                glDeleteTextures(1, &name);
            } else {
                e.line = {name, glyphs.width, glyphs.height};
            }
        }
    }
    lines_.emplace(std::move(key), e);
    return e.line;
}

void GlesTextCache::trim(int maxAge) {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With maxAge 2, a line last used in frame 10 has age 1 and 2 after frames 10 and 11, and
        // goes at 3, after frame 12.
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(maxAge)) {
            if (it->second.line.texture) glDeleteTextures(1, &it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlesTextCache::clear() {
    for (auto& [key, e] : lines_)
        if (e.line.texture) glDeleteTextures(1, &e.line.texture);
    lines_.clear();
}

void GlesTextCache::forget() {
    lines_.clear();
}

} // namespace engine::gles
