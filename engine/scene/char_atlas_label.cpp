/*
 * Turns a string into one textured quad per byte and hands the quads to the renderer in a single
 * call. create() sets the cell size first, because setString() derives the content size from it.
 * When drawing, the atlas picks the source cell for a byte, while the byte's index alone decides
 * its place on the line.
 */
#include "engine/scene/char_atlas_label.h"
#include "engine/core/state_archive.h"

#include <cmath>

namespace engine {

RefPtr<CharAtlasLabel> CharAtlasLabel::create(const std::string& text, const std::string& picturePath,
                                              float cellWidth, float cellHeight, char firstChar) {
    auto l = make<CharAtlasLabel>();
    l->cell_ = {cellWidth, cellHeight};
    if (auto atlas = CharAtlas::load(picturePath, l->cell_, static_cast<unsigned char>(firstChar)))
        l->atlas_ = *atlas;
    // Runs even if the atlas failed to load: 5 bytes in 12 x 20 cells still give a size of 60 x
    // 20.
    l->setString(text);
    return l;
}

CharAtlasLabel::CharAtlasLabel() = default;

std::string CharAtlasLabel::describe() const { return "text=\"" + text_ + "\""; }

void CharAtlasLabel::setString(const std::string& text) {
    text_ = text;
    setContentSize({static_cast<float>(text_.size()) * cell_.width, cell_.height});
}

void CharAtlasLabel::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (!atlas_.texture() || text_.empty()) return;
    Color4 c(color(), alphaByte(alpha));
    quads_.clear();
    for (size_t i = 0; i < text_.size(); ++i) {
        auto cell = atlas_.cellFor(static_cast<unsigned char>(text_[i]));
        // The column stays empty, since dest is computed from i and not from the number of quads
        // so far.
        if (!cell) continue;
        QuadCommand q;
        q.texture = atlas_.texture();
        q.source = *cell;
        q.dest = Rect(static_cast<float>(i) * cell_.width, 0, cell_.width, cell_.height);
        q.transform = world;
        q.color = c;
        quads_.push_back(q);
    }
    if (!quads_.empty()) r.drawQuads(quads_.data(), quads_.size());
}

void CharAtlasLabel::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("text", text_);
    a.field("atlas", atlas_);
    a.field("cell", cell_);
    a.field("quads", quads_);
}

} // namespace engine
