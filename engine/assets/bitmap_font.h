// Bitmap fonts in the common text ".fnt" format: a "common" line (lineHeight,
// base, scaleW, scaleH, pages), "page" lines naming the pictures, "char"
// lines with each glyph's rectangle and placement, and "kerning" pairs.
// Labels lay text out from these metrics. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

struct BitmapGlyph {
    uint32_t id = 0;       // the character's code point
    Rect rect;             // pixels in its page, origin top-left
    float xoffset = 0;     // from the pen to the glyph's left edge
    float yoffset = 0;     // from the line's top down to the glyph's top edge
    float xadvance = 0;    // pen movement after the glyph
    int page = 0;
};

class BitmapFont : public Ref {
public:
    float lineHeight() const { return lineHeight_; }
    // Distance from the line's top to the baseline.
    float base() const { return base_; }
    Size scale() const { return scale_; }

    // The glyph of a code point, or null.
    const BitmapGlyph* glyph(uint32_t codePoint) const;
    // Extra advance between two code points (0 when there is no pair).
    float kerning(uint32_t first, uint32_t second) const;
    const std::unordered_map<uint32_t, BitmapGlyph>& glyphs() const { return glyphs_; }

    // Page picture names, resolved against the .fnt's folder.
    const std::vector<std::string>& pageNames() const { return pageNames_; }
    // Page textures (null entries in fonts parsed without loading pictures).
    Texture* page(int index) const;
    size_t pageCount() const { return pageNames_.size(); }

    // Parses .fnt text; fntName resolves the page names. Null and one log
    // line when malformed. Does not load page pictures.
    static RefPtr<BitmapFont> parse(std::string_view text, const std::string& fntName);

private:
    friend class BitmapFontCache;
    float lineHeight_ = 0, base_ = 0;
    Size scale_;
    std::unordered_map<uint32_t, BitmapGlyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
    std::vector<std::string> pageNames_;
    std::vector<RefPtr<Texture>> pages_;
};

class BitmapFontCache {
public:
    // The font with its page textures, loaded on first use; null and one log
    // line when the file or a page picture is missing or malformed.
    RefPtr<BitmapFont> get(const std::string& fntName);
    void clear() { fonts_.clear(); }

private:
    std::unordered_map<std::string, RefPtr<BitmapFont>> fonts_;
};

// The process-wide bitmap-font cache.
BitmapFontCache& bitmapFonts();

} // namespace engine
