// Bitmap-font reader: any bytes give a font or null, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/bitmap_font.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::log::setSink([](engine::log::Level, const std::string&) {});
        return true;
    }();
    (void)ready;
    auto font = engine::BitmapFont::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fonts/f.fnt");
    if (!font) return 0;
    float sum = font->lineHeight() + font->base();
    for (auto& [id, g] : font->glyphs()) sum += g.rect.size.width + font->kerning(id, id + 1);
    for (auto& p : font->pageNames()) sum += static_cast<float>(p.size());
    return sum == -12345.0f ? 1 : 0;
}
