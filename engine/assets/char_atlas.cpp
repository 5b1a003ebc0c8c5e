/*
 * Maps character codes to cells of a grid-cut picture: load checks the cell size and fetches the
 * texture, the constructor counts the whole cells that fit, and cellFor turns a code into a
 * rectangle from those counts.
 */
#include "engine/assets/char_atlas.h"

#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"

namespace engine {

CharAtlas::CharAtlas(RefPtr<Texture> texture, Size cell, uint32_t firstChar)
    : texture_(std::move(texture)), cell_(cell), first_(firstChar) {
    if (texture_ && cell_.width >= 1 && cell_.height >= 1) {
        columns_ = static_cast<int>(texture_->size().width / cell_.width);
        rows_ = static_cast<int>(texture_->size().height / cell_.height);
    }
}

std::optional<CharAtlas> CharAtlas::load(const std::string& picture, Size cell, uint32_t firstChar) {
    // Written as a negated test so that a NaN size is refused too.
    if (!(cell.width >= 1 && cell.height >= 1)) {
        log::warn("char atlas: '%s': cell size %gx%g is not positive", picture.c_str(), double(cell.width),
                  double(cell.height));
        return std::nullopt;
    }
    RefPtr<Texture> tex = textures().get(picture);
    if (!tex) return std::nullopt;
    return CharAtlas(tex, cell, firstChar);
}

std::optional<Rect> CharAtlas::cellFor(uint32_t ch) const {
    if (ch < first_ || columns_ <= 0) return std::nullopt;
    uint64_t index = ch - first_;
    if (index >= static_cast<uint64_t>(cellCount())) return std::nullopt;
    // With 5 columns of 20x20 cells starting at '0', the character '7' has index 7: column 2, row
    // 1, so its cell starts at (40, 20).
    int col = static_cast<int>(index % static_cast<uint64_t>(columns_));
    int row = static_cast<int>(index / static_cast<uint64_t>(columns_));
    return Rect(col * cell_.width, row * cell_.height, cell_.width, cell_.height);
}

} // namespace engine
