/*
 * Lays text out as a row of equal cells and draws it as one batch of quads from an atlas texture.
 * Changing the text or the atlas recomputes the natural size, while drawing divides the current
 * size among the bytes.
 */
#include "engine/gui/atlas_label.h"
#include "engine/core/state_archive.h"

#include "engine/gui/detail/picture.h"

namespace engine {

RefPtr<AtlasLabel> AtlasLabel::create(const std::string& text, const std::string& picture, float cellWidth,
                                      float cellHeight, char firstChar) {
    auto l = make<AtlasLabel>();
    // Set directly so that the layout runs once, in setAtlas, with both text and cell size known.
    l->text_ = text;
    l->setAtlas(picture, cellWidth, cellHeight, firstChar);
    return l;
}

std::string AtlasLabel::describe() const { return "text=\"" + text_ + "\""; }

void AtlasLabel::setAtlas(const std::string& picture, float cellWidth, float cellHeight, char firstChar) {
    // Reset first, so a failed load leaves no texture and a zero cell size.
    atlas_ = {};
    cell_ = {};
    if (auto a = CharAtlas::load(picture, {cellWidth, cellHeight}, static_cast<unsigned char>(firstChar))) {
        atlas_ = *a;
        cell_ = {cellWidth, cellHeight};
    }
    relayout();
}

void AtlasLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void AtlasLabel::relayout() {
    // Counts bytes, not characters: three bytes with 10 x 12 cells give 30 x 12.
    adaptSize({static_cast<float>(text_.size()) * cell_.width, cell_.height});
}

void AtlasLabel::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (!atlas_.texture() || text_.empty()) return;
    Size s = contentSize();
    // A set size stretches the characters over it.
    float cw = s.width / static_cast<float>(text_.size()), ch = s.height;
    Color4 c = detail::drawColor(color(), alpha);
    quads_.clear();
    for (size_t i = 0; i < text_.size(); ++i) {
        // The unsigned cast keeps bytes above 127 from turning negative where char is signed.
        auto cell = atlas_.cellFor(static_cast<unsigned char>(text_[i]));
        if (!cell) continue;
        QuadCommand q;
        q.texture = atlas_.texture();
        q.source = *cell;
        // Placed by byte index, so a skipped byte still leaves its gap.
        q.dest = Rect(static_cast<float>(i) * cw, 0, cw, ch);
        q.transform = world;
        q.color = c;
        quads_.push_back(q);
    }
    if (!quads_.empty()) r.drawQuads(quads_.data(), quads_.size());
}

void AtlasLabel::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("text", text_);
    a.field("atlas", atlas_);
    a.field("cell", cell_);
    a.field("quads", quads_);
}

} // namespace engine
