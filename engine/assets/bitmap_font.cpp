/*
 * Reads text .fnt files into BitmapFont objects and keeps the finished fonts by file name. parse
 * cuts the text into lines, splitLine cuts each line into a tag and key=value fields, and the tag
 * decides which table is filled. The "common" line must come before pages and chars because it
 * sets the page count they are checked against. parse only records page file names;
 * BitmapFontCache::get loads the textures, and stores the font once all of them are there.
 */
#include "engine/assets/bitmap_font.h"

#include <charconv>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kMaxPages = 64;
constexpr int kMaxMetric = 1 << 16; // pixels; anything larger is not a font

// One line of the file. The views point into the text given to parse, so a Line must not outlive
// it.
struct Line {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> fields;

    // The first field of that key wins. An absent key and an empty value both give an empty view;
    // has() tells them apart.
    std::string_view get(std::string_view key) const {
        for (auto& f : fields)
            if (f.first == key) return f.second;
        return {};
    }
    bool has(std::string_view key) const {
        for (auto& f : fields)
            if (f.first == key) return true;
        return false;
    }
};

// Counting '\r' as blank lets files with Windows line ends parse the same way.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

Line splitLine(std::string_view s) {
    Line line;
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    line.tag = s.substr(start, i - start);
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        if (i >= s.size()) break;
        size_t keyStart = i;
        while (i < s.size() && s[i] != '=' && !isBlank(s[i])) ++i;
        // A word without '=' becomes a key with an empty value.
        std::string_view key = s.substr(keyStart, i - keyStart);
        std::string_view value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            // Quotes let a value contain blanks: file="my font.png" is one field. An unclosed
            // quote runs to the end of the line.
            if (i < s.size() && s[i] == '"') {
                size_t close = s.find('"', i + 1);
                if (close == std::string_view::npos) close = s.size();
                value = s.substr(i + 1, close - i - 1);
                i = close < s.size() ? close + 1 : close;
            } else {
                size_t vs = i;
                while (i < s.size() && !isBlank(s[i])) ++i;
                value = s.substr(vs, i - vs);
            }
        }
        line.fields.emplace_back(key, value);
    }
    return line;
}

// An integer field within +-kMaxMetric; false when absent or malformed.
bool intField(const Line& l, std::string_view key, int& out) {
    std::string_view v = l.get(key);
    if (v.empty()) return false;
    long long n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole value must be used up, so "12px" is refused rather than read as 12. On failure the
    // output keeps its old value, which is how optional fields keep their default of 0.
    if (ec != std::errc() || end != v.data() + v.size() || n > kMaxMetric || n < -kMaxMetric) return false;
    out = static_cast<int>(n);
    return true;
}

bool uintField(const Line& l, std::string_view key, uint32_t& out) {
    std::string_view v = l.get(key);
    if (v.empty()) return false;
    unsigned long long n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // 0x10FFFF is the highest Unicode code point. A minus sign is refused because the number is
    // parsed as unsigned.
    if (ec != std::errc() || end != v.data() + v.size() || n > 0x10FFFF) return false;
    out = static_cast<uint32_t>(n);
    return true;
}

} // namespace

const BitmapGlyph* BitmapFont::glyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(uint32_t first, uint32_t second) const {
    // The key holds the first code point in the high 32 bits and the second in the low 32, so
    // order matters: the pair 65, 86 is a different entry from 86, 65. parse builds its keys the
    // same way.
    auto it = kerning_.find((uint64_t(first) << 32) | second);
    return it == kerning_.end() ? 0.0f : it->second;
}

Texture* BitmapFont::page(int index) const {
    // Textures are added by BitmapFontCache::get, so a font straight from parse gives null for
    // every index.
    if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<size_t>(index)].get();
}

RefPtr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& fntName) {
    const char* name = fntName.empty() ? "text" : fntName.c_str();
    auto font = make<BitmapFont>();
    bool haveCommon = false;
    int pageCount = 0;
    int lineNo = 0;
    size_t pos = 0;
    // Logs the current line number and returns a null font, so each check can reject the file in
    // one statement.
    auto fail = [&](const char* what) {
        log::warn("fnt: %s: line %d: %s", name, lineNo, what);
        return RefPtr<BitmapFont>();
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        Line line = splitLine(text.substr(pos, nl - pos));
        // Steps past the newline. After a last line without one, this lands beyond the end and
        // stops the loop.
        pos = nl + 1;
        ++lineNo;
        if (line.tag == "common") {
            int lh = 0, base = 0, sw = 0, sh = 0;
            if (!intField(line, "lineHeight", lh) || lh < 0) return fail("bad lineHeight");
            if (!intField(line, "base", base)) return fail("bad base");
            // Scale sizes are optional; a missing or malformed one stays 0.
            intField(line, "scaleW", sw);
            intField(line, "scaleH", sh);
            if (!intField(line, "pages", pageCount)) pageCount = 1;
            if (pageCount < 0 || pageCount > kMaxPages) return fail("bad page count");
            font->lineHeight_ = float(lh);
            font->base_ = float(base);
            font->scale_ = Size(float(sw), float(sh));
            // Empty names mark pages not described yet. The check after the loop finds those left
            // over: pages=2 with only a page id=0 line fails on entry 1.
            font->pageNames_.assign(static_cast<size_t>(pageCount), std::string());
            haveCommon = true;
        } else if (line.tag == "page") {
            if (!haveCommon) return fail("page before common");
            int id = 0;
            if (!intField(line, "id", id) || id < 0 || id >= pageCount) return fail("bad page id");
            std::string_view file = line.get("file");
            if (file.empty()) return fail("page without file");
            // The page file is taken relative to the .fnt file. An empty result means the name was
            // not accepted.
            std::string resolved = path::joinRelative(fntName, file);
            if (resolved.empty()) return fail("page file outside the asset root");
            font->pageNames_[static_cast<size_t>(id)] = resolved;
        } else if (line.tag == "char") {
            if (!haveCommon) return fail("char before common");
            BitmapGlyph g;
            int x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            if (!uintField(line, "id", g.id)) return fail("bad char id");
            if (!intField(line, "x", x) || !intField(line, "y", y) || !intField(line, "width", w) ||
                !intField(line, "height", h) || x < 0 || y < 0 || w < 0 || h < 0)
                return fail("bad char rectangle");
            intField(line, "xoffset", xo);
            intField(line, "yoffset", yo);
            intField(line, "xadvance", xa);
            // A char without a page field uses page 0, but one that is present must be valid.
            // Offsets and advance are more lenient and fall back to 0.
            if (line.has("page") && (!intField(line, "page", page) || page < 0 || page >= pageCount))
                return fail("bad char page");
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.xoffset = float(xo);
            g.yoffset = float(yo);
            g.xadvance = float(xa);
            g.page = page;
            // A repeated id replaces the earlier glyph; kerning pairs below behave the same.
            font->glyphs_[g.id] = g;
        } else if (line.tag == "kerning") {
            uint32_t first = 0, second = 0;
            int amount = 0;
            if (!uintField(line, "first", first) || !uintField(line, "second", second) ||
                !intField(line, "amount", amount))
                return fail("bad kerning");
            font->kerning_[(uint64_t(first) << 32) | second] = float(amount);
        }
        // "info", "chars", "kernings" and unknown lines carry nothing we use.
    }
    if (!haveCommon) return fail("no common line");
    for (auto& p : font->pageNames_)
        if (p.empty()) return fail("a page has no file");
    return font;
}

RefPtr<BitmapFont> BitmapFontCache::get(const std::string& fntName) {
    if (auto it = fonts_.find(fntName); it != fonts_.end()) return it->second;
    auto text = files().readText(fntName);
    // Failures are not remembered, so the next get() of the same name tries the file again.
    if (!text) return nullptr;
    RefPtr<BitmapFont> font = BitmapFont::parse(*text, fntName);
    if (!font) return nullptr;
    // Page names are stored by id, so loading them in this order makes pages_[id] match
    // BitmapGlyph::page. One missing texture gives up the whole font, as skipping it would shift
    // the later pages.
    for (auto& pageName : font->pageNames_) {
        RefPtr<Texture> tex = textures().get(pageName);
        if (!tex) return nullptr; // textures() has logged
        font->pages_.push_back(tex);
    }
    fonts_[fntName] = font;
    return font;
}

BitmapFontCache& bitmapFonts() {
    static BitmapFontCache instance;
    return instance;
}

} // namespace engine
