// System-font text through SDL2_ttf. Every font name the game passes is the
// system font (DejaVu Sans from fonts-dejavu-core) unless it names a .ttf or
// .otf asset. Lines are rendered once as white glyphs into a texture and
// tinted when drawn; a line not drawn for a while is dropped. Without the
// font file, measuring falls back to the headless measure and text draws
// nothing (one log line). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void setDefaultFont(std::string path) { defaultFont_ = std::move(path); }

    // The size in points of the text at fontSize points: the widest line by
    // the number of lines times the font's line spacing.
    Size measure(std::string_view font, float fontSize, std::string_view text);
    // Line spacing in points; 0 without a font.
    float lineHeight(std::string_view font, float fontSize);

    struct Line {
        SDL_Texture* texture = nullptr; // white glyphs; null for an empty line
        int width = 0, height = 0;      // pixels
    };
    // One line (no '\n') rendered at `pixelSize` for a renderer. The texture
    // stays valid until trim() drops it or the renderer goes (clear()).
    Line line(SDL_Renderer* renderer, std::string_view font, int pixelSize, std::string_view text);

    // Call once per frame: drops lines unused for `maxAge` frames.
    void trim(int maxAge = 120);
    // Drops every rendered line (before the renderer is destroyed).
    void clear();

private:
    TTF_Font* fontFor(std::string_view font, int pixelSize);
    std::string fontPath(std::string_view font) const;

    struct Entry {
        Line line;
        uint64_t lastUsed = 0;
    };
    std::string defaultFont_ = kDefaultFontPath;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> lines_;
    uint64_t frame_ = 0;
    bool ttfReady_ = false;
    bool warnedMissing_ = false;
};

} // namespace engine::sdl
