/*
 * Measures and renders text with SDL_ttf behind two caches: opened fonts by path and pixel size,
 * and rendered lines by path, size and text. Measuring and drawing both resolve fonts through
 * fontFor(), so they use the same file for the same name. Rendered lines age by a frame counter
 * that trim() advances and line() stamps on each use.
 */
#include "engine/backend/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/backend/renderer.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {

// Only `s` is lowered, so `tail` must be given in lower case: "A.TTF" matches ".ttf".
bool endsWith(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// Yields one line more than there are newlines: "a\n" gives "a" and an empty line. The views point
// into `text` and live no longer than it.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

int pixelSizeOf(float points) {
    return std::max(1, static_cast<int>(std::lround(points)));
}

} // namespace

TextCache::TextCache() {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log::warn("sdl: text is off, SDL_ttf did not start: %s", TTF_GetError());
}

// Fonts must be closed before TTF_Quit(), which frees the library they depend on.
TextCache::~TextCache() {
    clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

// An asset name that does not resolve falls back to the default font, as does a name without
// either ending.
std::string TextCache::fontPath(std::string_view font) const {
    if (endsWith(font, ".ttf") || endsWith(font, ".otf")) {
        std::string full = files().fullPath(std::string(font));
        if (!full.empty()) return full;
    }
    return defaultFont_;
}

// A failed open is stored as null, so the same path and size is not tried again. The warning comes
// once for all fonts.
TTF_Font* TextCache::fontFor(std::string_view font, int pixelSize) {
    if (!ttfReady_) return nullptr;
    std::pair<std::string, int> key{fontPath(font), pixelSize};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(key.first.c_str(), pixelSize);
    if (!f && !warnedMissing_) {
        warnedMissing_ = true;
        log::warn("sdl: cannot open the font %s (%s); text is measured roughly and not drawn",
                  key.first.c_str(), TTF_GetError());
    }
    fonts_.emplace(key, f);
    return f;
}

Size TextCache::measure(std::string_view font, float fontSize, std::string_view text) {
    if (text.empty()) return {};
    TTF_Font* f = fontFor(font, pixelSizeOf(fontSize));
    if (!f) return headlessMeasureText(fontSize, text);
    int widest = 0;
    auto lines = splitLines(text);
    for (std::string_view l : lines) {
        // An empty line adds no width but still counts in the height: "a\n\nb" is three lines
        // high.
        if (l.empty()) continue;
        std::string s(l);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    // Fonts open at whole sizes, so the result is scaled back: 12.5 points is measured at 13 and
    // multiplied by 12.5 / 13.
    float scale = fontSize / static_cast<float>(pixelSizeOf(fontSize));
    return {widest * scale, static_cast<float>(lines.size()) * TTF_FontLineSkip(f) * scale};
}

float TextCache::lineHeight(std::string_view font, float fontSize) {
    TTF_Font* f = fontFor(font, pixelSizeOf(fontSize));
    if (!f) return 0;
    return TTF_FontLineSkip(f) * fontSize / static_cast<float>(pixelSizeOf(fontSize));
}

TextCache::Line TextCache::line(SDL_Renderer* renderer, std::string_view font, int pixelSize,
                                std::string_view text) {
    if (text.empty()) return {};
    std::string path = fontPath(font);
    // The resolved path is the key, so names that fall back to one font share entries. The
    // separators keep size 1 with "23" apart from size 12 with "3".
    std::string key = path;
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.line;
    }
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = fontFor(font, pixelSize)) {
        std::string s(text);
        if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
            e.line.texture = SDL_CreateTextureFromSurface(renderer, glyphs);
            e.line.width = glyphs->w;
            e.line.height = glyphs->h;
            SDL_FreeSurface(glyphs);
            if (e.line.texture) SDL_SetTextureBlendMode(e.line.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Failures are stored too, with a null texture, so they are not retried on each draw until
    // trim() drops them.
    lines_.emplace(std::move(key), e);
    return e.line;
}

void TextCache::trim(int maxAge) {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With maxAge 120, a line last used at frame 10 survives frame 130 and goes at 131.
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(maxAge)) {
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::clear() {
    for (auto& [key, e] : lines_)
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    lines_.clear();
}

} // namespace engine::sdl
