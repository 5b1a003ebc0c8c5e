// Text drawn from a character atlas picture (equal cells, row by row, the
// first cell showing `firstChar`). Size = characters x cell width by cell
// height. Bytes without a cell are drawn as blanks. A missing picture gives
// one log line and a label that draws nothing. Anchor (0.5, 0.5).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/char_atlas.h"
#include "engine/backend/renderer.h"
#include "engine/gui/widget.h"

namespace engine {

class AtlasLabel : public Widget {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<AtlasLabel> create(const std::string& text, const std::string& picture, float cellWidth,
                                     float cellHeight, char firstChar);
    const char* kind() const override { return "AtlasLabel"; }
    std::string describe() const override;

    // Replaces the atlas; the cell size must be positive (else a log line and
    // no atlas).
    void setAtlas(const std::string& picture, float cellWidth, float cellHeight, char firstChar);
    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    Size cellSize() const { return cell_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    void relayout();

    std::string text_;
    CharAtlas atlas_;
    Size cell_;
    std::vector<QuadCommand> quads_;
};

} // namespace engine
