// Text drawn from a character atlas: a picture of equal cells, row by row,
// the first cell showing `firstChar`, the next firstChar + 1 and so on.
// Content size = characters x cell width by cell height. Bytes outside the
// atlas are drawn as blanks. A missing picture gives one log line and a label
// that draws nothing (its size still follows the text). Anchor (0, 0).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/char_atlas.h"
#include "engine/assets/texture.h"
#include "engine/backend/renderer.h"
#include "engine/scene/node.h"

namespace engine {

class CharAtlasLabel : public Node {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<CharAtlasLabel> create(const std::string& text, const std::string& picturePath,
                                         float cellWidth, float cellHeight, char firstChar);
    CharAtlasLabel();
    const char* kind() const override { return "CharAtlasLabel"; }
    std::string describe() const override;

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    Texture* texture() const { return atlas_.texture(); }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    std::string text_;
    CharAtlas atlas_;
    Size cell_;
    std::vector<QuadCommand> quads_;
};

} // namespace engine
