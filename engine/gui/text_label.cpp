/*
 * Keeps a string, a font name and a size, and hands them to the renderer as one text command per
 * draw. A change to any of them goes through relayout(), which measures the text and offers the
 * result to adaptSize(). Once setBox() has fixed the size, that measure is ignored and the text is
 * drawn in the box.
 */
#include "engine/gui/text_label.h"
#include "engine/core/state_archive.h"

#include "engine/director/director.h"
#include "engine/gui/detail/picture.h"

namespace engine {

RefPtr<TextLabel> TextLabel::create(const std::string& text, const std::string& font, float fontSize) {
    auto l = make<TextLabel>();
    l->text_ = text;
    l->font_ = font;
    if (fontSize > 0) l->fontSize_ = fontSize;
    l->relayout();
    return l;
}

std::string TextLabel::describe() const { return "text=\"" + text_ + "\""; }

void TextLabel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void TextLabel::setFont(const std::string& font) {
    font_ = font;
    relayout();
}

void TextLabel::setFontSize(float size) {
    // The negated comparison also turns away NaN, which "size <= 0" would let through.
    if (!(size > 0)) return;
    fontSize_ = size;
    relayout();
}

void TextLabel::setBox(Size box, TextAlign align) {
    align_ = align;
    setContentSize(box);
}

void TextLabel::relayout() {
    adaptSize(director().renderer().measureText(font_, fontSize_, text_));
}

void TextLabel::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (text_.empty()) return;
    TextCommand t;
    t.text = text_;
    t.font = font_;
    t.fontSize = fontSize_;
    t.box = contentSize();
    t.align = align_;
    t.transform = world;
    t.color = detail::drawColor(color(), alpha);
    r.drawText(t);
}

void TextLabel::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("text", text_);
    a.field("font", font_);
    a.field("fontSize", fontSize_);
    a.field("align", align_);
}

} // namespace engine
