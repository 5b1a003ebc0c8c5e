/*
 * Turns text into coverage bitmaps with FreeType and measures it from the same bitmaps. fontPath()
 * resolves a font name to a file, and faceFor() opens that file at a pixel size, keeping file
 * bytes by path and faces by path and size. render() hands one line to layout(), and measure()
 * renders each non-empty line to learn its width. Point sizes are rounded to whole pixels for
 * FreeType, and the results are scaled back to points. When there is no face, the callers take
 * their fallbacks.
 */
#include "engine/backend/gles/font_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/assets/file_utils.h"
#include "engine/backend/renderer.h"
#include "engine/core/log.h"
#include "engine/scene/detail/utf8.h"

namespace engine::gles {
namespace {

// Only s is lowercased, so tail must be given in lower case.
bool endsWith(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

int pixelSizeOf(float points) {
    // Rounds to the nearest pixel but never below 1: 12.5 gives 13, and 0.2 gives 1.
    return std::max(1, static_cast<int>(std::lround(points)));
}

// 26.6 fixed point rounded up to whole pixels.
int ceilPixels(FT_Pos v) {
    // One pixel is 64 units, so 64 gives 1 and 65 gives 2.
    return static_cast<int>((v + 63) >> 6);
}

// One rendered glyph, placed relative to the line's start; x and y can be negative. coverage holds
// w * h bytes without row padding.
struct Glyph {
    int x = 0, y = 0, w = 0, h = 0; // y: rows below the line's top
    std::vector<uint8_t> coverage;
};

} // namespace

struct FontRasterizer::Face {
    FT_Face face = nullptr;
    std::shared_ptr<std::vector<uint8_t>> bytes; // FreeType reads the file from here
    int ascent = 0, height = 0, lineSkip = 0;    // pixels
    // The body runs before the members are destroyed, so bytes is still alive while FreeType
    // closes the face.
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

FontRasterizer::FontRasterizer() {
    if (FT_Init_FreeType(&library_) != 0) {
        // A null library makes faceFor() return null, which the other methods handle as a missing
        // font.
        library_ = nullptr;
        log::warn("gles: text is off, FreeType did not start");
    }
}

FontRasterizer::~FontRasterizer() {
    // The faces must go first: FT_Done_FreeType closes the faces still open, and ~Face would then
    // close them a second time.
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

void FontRasterizer::setDefaultFont(std::string path) {
    defaultFont_ = std::move(path);
    // A new default font may log its own failure. Faces already cached stay valid, since they are
    // keyed by path and not by font name.
    warnedMissing_ = false;
}

// A .ttf or .otf name that does not resolve to a file falls back to the default font, like any
// other name.
std::string FontRasterizer::fontPath(std::string_view font) const {
    if (endsWith(font, ".ttf") || endsWith(font, ".otf")) {
        std::string full = files().fullPath(std::string(font));
        if (!full.empty()) return full;
    }
    return defaultFont_;
}

FontRasterizer::Face* FontRasterizer::faceFor(std::string_view font, int pixelSize) {
    if (!library_) return nullptr;
    // Keyed by the resolved path, so different names for the same file share one face.
    std::pair<std::string, int> key{fontPath(font), pixelSize};
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();

    // The bytes are shared by all sizes of a font. A null entry is read again when another size is
    // asked for.
    auto& bytes = files_[key.first];
    if (!bytes && !key.first.empty()) {
        if (auto read = readFile(key.first)) bytes = std::make_shared<std::vector<uint8_t>>(std::move(*read));
    }
    auto face = std::make_unique<Face>();
    const char* why = "the file cannot be read";
    if (bytes) {
        face->bytes = bytes;
        why = "FreeType cannot read it";
        // The zero resolutions below mean 72 dpi, where a point is a pixel, so pixelSize * 64 in
        // 26.6 units asks for pixelSize pixels.
        if (FT_New_Memory_Face(library_, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face->face) != 0)
            face->face = nullptr;
        else if (FT_Set_Char_Size(face->face, 0, pixelSize * 64, 0, 0) != 0 &&
                 FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            why = "the font has no such size";
    }
    if (face->face && face->face->size) {
        FT_Face f = face->face;
        if (FT_IS_SCALABLE(f)) {
            // y_scale turns font units into 26.6 pixels. descender is negative below the baseline,
            // so subtracting it adds to the height. An ascent of 788 units, about 12.3 pixels,
            // becomes 13.
            const FT_Fixed scale = f->size->metrics.y_scale;
            face->ascent = ceilPixels(FT_MulFix(f->ascender, scale));
            face->height = ceilPixels(FT_MulFix(f->ascender - f->descender, scale));
            face->lineSkip = ceilPixels(FT_MulFix(f->height, scale));
        } else {
            // A bitmap font has no outline to scale, so the metrics of the selected size are used.
            face->ascent = ceilPixels(f->size->metrics.ascender);
            face->height = ceilPixels(f->size->metrics.ascender - f->size->metrics.descender);
            face->lineSkip = ceilPixels(f->size->metrics.height);
        }
    } else {
        if (!warnedMissing_) {
            warnedMissing_ = true;
            log::warn("gles: cannot open the font %s (%s); text is measured roughly and not drawn",
                      key.first.empty() ? "(none set)" : key.first.c_str(), why);
        }
        // The null is cached too, so later calls with this path and size return at once.
        face.reset();
    }
    // Taken before the move. The pointer stays valid because entries leave faces_ only in the
    // destructor.
    Face* raw = face.get();
    faces_.emplace(std::move(key), std::move(face));
    return raw;
}

// Works in two passes: the first renders the glyphs and grows a bounding box, the second copies
// them into a bitmap of that size. No kerning is applied.
void FontRasterizer::layout(Face& face, std::string_view text, TextLine& out) {
    std::vector<Glyph> glyphs;
    FT_Pos pen = 0;
    // The box starts at the full font height and includes the pen's start, so a line of spaces
    // still has a size.
    int minX = 0, maxX = 0, minY = 0, maxY = face.height;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = detail::nextCodePoint(text, i);
        // The loop header has no increment; nextCodePoint moves i. A character that fails to load
        // is skipped without moving the pen.
        if (FT_Load_Char(face.face, cp, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face.face->glyph;
        if (slot->bitmap.width > 0 && slot->bitmap.rows > 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            Glyph g;
            g.x = static_cast<int>(pen >> 6) + slot->bitmap_left;
            // bitmap_top counts upwards from the baseline. With an ascent of 15, a top of 11 gives
            // row 4, and a top of 17 gives -2, which adds two rows above the line.
            g.y = face.ascent - slot->bitmap_top;
            g.w = static_cast<int>(slot->bitmap.width);
            g.h = static_cast<int>(slot->bitmap.rows);
            // Copied because the next FT_Load_Char reuses the slot's bitmap.
            g.coverage.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
            for (int r = 0; r < g.h; ++r)
                std::copy_n(slot->bitmap.buffer + r * slot->bitmap.pitch, g.w, &g.coverage[static_cast<size_t>(r * g.w)]);
            minX = std::min(minX, g.x);
            maxX = std::max(maxX, g.x + g.w);
            minY = std::min(minY, g.y);
            maxY = std::max(maxY, g.y + g.h);
            glyphs.push_back(std::move(g));
        }
        pen += slot->advance.x;
        // Counts the advance as well, so trailing spaces widen the line.
        maxX = std::max(maxX, static_cast<int>(pen >> 6));
    }
    out.width = maxX - minX;
    out.height = maxY - minY;
    out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (const Glyph& g : glyphs)
        for (int r = 0; r < g.h; ++r) {
            // Subtracting minX and minY moves the box to the origin: a glyph at x -1 lands in
            // column 0.
            uint8_t* row = &out.alpha[static_cast<size_t>((g.y - minY + r) * out.width + (g.x - minX))];
            const uint8_t* src = &g.coverage[static_cast<size_t>(r * g.w)];
            for (int c = 0; c < g.w; ++c) row[c] = std::max(row[c], src[c]);
        }
}

Size FontRasterizer::measure(std::string_view font, float fontSize, std::string_view text) {
    if (text.empty()) return {};
    Face* face = faceFor(font, pixelSizeOf(fontSize));
    if (!face) return headlessMeasureText(fontSize, text);
    int widest = 0, lines = 0;
    size_t start = 0;
    for (;;) {
        // Empty lines count towards the height, so "a\n" has two lines.
        ++lines;
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty()) {
            // The drawn width: advances, widened by glyphs that reach past them.
            TextLine drawn = render(font, pixelSizeOf(fontSize), line);
            widest = std::max(widest, drawn.width);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    // Undoes the rounding to whole pixels: at 12.5 points the font is rendered at 13 pixels, and a
    // width of 26 pixels is reported as 25 points.
    const float scale = fontSize / static_cast<float>(pixelSizeOf(fontSize));
    return {static_cast<float>(widest) * scale, static_cast<float>(lines * face->lineSkip) * scale};
}

float FontRasterizer::lineHeight(std::string_view font, float fontSize) {
    Face* face = faceFor(font, pixelSizeOf(fontSize));
    if (!face) return 0;
    // Scaled as in measure(), so the two agree on the height of a line.
    return static_cast<float>(face->lineSkip) * fontSize / static_cast<float>(pixelSizeOf(fontSize));
}

TextLine FontRasterizer::render(std::string_view font, int pixelSize, std::string_view text) {
    TextLine out;
    if (text.empty()) return out;
    Face* face = faceFor(font, std::max(1, pixelSize));
    if (!face) return out;
    layout(*face, text, out);
    return out;
}

} // namespace engine::gles
