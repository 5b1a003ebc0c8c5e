// System-font text through FreeType, for renderers that draw text from
// pixels of their own. Every font name the game passes is the system font
// (DejaVu Sans from fonts-dejavu-core, or what setDefaultFont names) unless
// it names a .ttf or .otf asset. A line is laid out as the desktop renderer's
// text library lays it out: hinted glyphs, pen positions on whole pixels, the
// baseline one ascent below the top, the line as high as the font (taller
// only when a glyph reaches out of it) and as wide as its advances; glyphs
// that overlap keep the stronger coverage. Without the font file, measuring
// falls back to the headless measure and lines come out empty (one log line).
// No GL: the renderer uploads the pixels. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine::gles {

inline constexpr const char* kSystemFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One line of white text: coverage per pixel, rows top to bottom.
struct TextLine {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    bool empty() const { return width <= 0 || height <= 0; }
};

class FontRasterizer {
public:
    FontRasterizer();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // A font file on disk (an absolute path) used for every system-font name.
    void setDefaultFont(std::string path);

    // The size in points of the text at fontSize points: the widest line by
    // the number of lines times the font's line spacing.
    Size measure(std::string_view font, float fontSize, std::string_view text);
    // Line spacing in points; 0 without a font.
    float lineHeight(std::string_view font, float fontSize);
    // One line (no '\n') at `pixelSize` pixels; empty for empty text or
    // without a font.
    TextLine render(std::string_view font, int pixelSize, std::string_view text);
    // The file a font name resolves to ("" when the name is the system font
    // and no default is set).
    std::string fontPath(std::string_view font) const;

private:
    struct Face;
    Face* faceFor(std::string_view font, int pixelSize);
    void layout(Face& face, std::string_view text, TextLine& out);

    FT_Library library_ = nullptr;
    std::string defaultFont_ = kSystemFontPath;
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> files_; // font bytes by path (null: unreadable)
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
    bool warnedMissing_ = false;
};

} // namespace engine::gles
