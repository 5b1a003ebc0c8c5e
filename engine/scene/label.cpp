/*
 * Keeps text, font and layout settings, and lets the renderer do both measuring and drawing.
 * Changes that affect the size go through relayout(), so the content size is up to date before
 * draw() passes it on as the text box. Measuring uses the director's renderer, which must
 * therefore exist before a label is created.
 */
#include "engine/scene/label.h"
#include "engine/core/state_archive.h"

#include <cmath>

#include "engine/director/director.h"

namespace engine {

RefPtr<Label> Label::create(const std::string& text, const std::string& font, float fontSize) {
    return create(text, font, fontSize, {}, TextAlign::Left);
}

RefPtr<Label> Label::create(const std::string& text, const std::string& font, float fontSize, Size dimensions,
                            TextAlign align) {
    auto l = make<Label>();
    // Fields are set directly, so the text is laid out once, after all of them are known.
    l->text_ = text;
    l->font_ = font;
    l->fontSize_ = fontSize > 0 ? fontSize : 12;
    l->dimensions_ = dimensions;
    l->align_ = align;
    l->relayout();
    return l;
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

std::string Label::describe() const { return "text=\"" + text_ + "\""; }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    // Keeps the current size, unlike create(), which replaces a non-positive size with 12.
    if (size <= 0) return;
    fontSize_ = size;
    relayout();
}

void Label::relayout() {
    // One positive dimension is enough to switch measuring off: {200, 0} gives a content size of
    // 200 x 0.
    if (dimensions_.width > 0 || dimensions_.height > 0)
        setContentSize(dimensions_);
    else
        setContentSize(director().renderer().measureText(font_, fontSize_, text_));
}

void Label::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (text_.empty()) return;
    TextCommand t;
    t.text = text_;
    t.font = font_;
    t.fontSize = fontSize_;
    t.box = contentSize();
    t.align = align_;
    t.transform = world;
    t.color = Color4(color(), alphaByte(alpha));
    r.drawText(t);
}

void Label::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("text", text_);
    a.field("font", font_);
    a.field("fontSize", fontSize_);
    a.field("dimensions", dimensions_);
    a.field("align", align_);
}

} // namespace engine
