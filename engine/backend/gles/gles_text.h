// Lines of system-font text as GL textures for the GLES renderer: rendered
// once by the font rasterizer as white glyphs (the coverage in alpha),
// uploaded, tinted when drawn; a line not drawn for a while is deleted.
// GL calls happen in the context current when the renderer draws. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backend/gles/font_rasterizer.h"

typedef unsigned int GLuint;

namespace engine::gles {

class GlesTextCache {
public:
    GlesTextCache() = default;
    ~GlesTextCache();
    GlesTextCache(const GlesTextCache&) = delete;
    GlesTextCache& operator=(const GlesTextCache&) = delete;

    FontRasterizer& fonts() { return fonts_; }

    struct Line {
        GLuint texture = 0;     // 0 for an empty line or without a font
        int width = 0, height = 0; // pixels
    };
    // One line (no '\n') at `pixelSize`. The texture stays valid until trim()
    // drops it or clear() / forget().
    Line line(std::string_view font, int pixelSize, std::string_view text);

    // Call once per frame: deletes lines unused for `maxAge` frames.
    void trim(int maxAge = 120);
    // Deletes every line's texture (in the current context).
    void clear();
    // The context is gone: drops every line without GL calls.
    void forget();
    size_t size() const { return lines_.size(); }

private:
    struct Entry {
        Line line;
        uint64_t lastUsed = 0;
    };
    FontRasterizer fonts_;
    std::unordered_map<std::string, Entry> lines_;
    uint64_t frame_ = 0;
    bool warnedUpload_ = false;
};

} // namespace engine::gles
