// A character atlas: a picture cut into equal cells, row by row, holding
// consecutive characters from a first one ("0123456789:" in a strip, say).
// Atlas labels draw each character from its cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/state_archive.h"

namespace engine {

class CharAtlas {
public:
    CharAtlas() = default;
    CharAtlas(RefPtr<Texture> texture, Size cell, uint32_t firstChar);

    // From a picture asset; nullopt and one log line when the picture is
    // missing or the cell size is not positive.
    static std::optional<CharAtlas> load(const std::string& picture, Size cell, uint32_t firstChar);

    Texture* texture() const { return texture_.get(); }
    Size cellSize() const { return cell_; }
    uint32_t firstChar() const { return first_; }
    int columns() const { return columns_; }
    int cellCount() const { return columns_ * rows_; }
    // The cell of a character (origin top-left in the picture), nullopt
    // when the picture has no cell for it.
    std::optional<Rect> cellFor(uint32_t ch) const;

    void visitState(StateArchive& a) {
        a.field("texture", texture_);
        a.field("cell", cell_);
        a.field("first", first_);
        a.field("columns", columns_);
        a.field("rows", rows_);
    }

private:
    RefPtr<Texture> texture_;
    Size cell_;
    uint32_t first_ = 0;
    int columns_ = 0, rows_ = 0;
};

} // namespace engine
