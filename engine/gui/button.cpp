/*
 * Picks a picture from the widget's enabled, bright and highlighted flags and draws it over the
 * button's box, with the title on top. The state is worked out on every call rather than stored,
 * so it follows those flags without any update step.
 */
#include "engine/gui/button.h"
#include "engine/core/state_archive.h"

namespace engine {

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto b = make<Button>();
    b->setPictures(normal, pressed, disabled);
    return b;
}

Button::Button() { setTouchEnabled(true); }

std::string Button::describe() const {
    // Indexed by the State value, so the names must stay in the enum's order.
    static const char* const names[] = {"normal", "pressed", "disabled"};
    std::string s = std::string("state=") + names[static_cast<int>(state())];
    if (!normal_.empty()) s += " pic=" + normal_.name();
    if (!title_.empty()) s += " title=\"" + title_ + "\"";
    std::string base = Widget::describe();
    return base.empty() ? s : s + " " + base;
}

void Button::setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    setNormalPicture(normal);
    setPressedPicture(pressed);
    setDisabledPicture(disabled);
}

void Button::setNormalPicture(const std::string& picture) {
    normal_.load(picture);
    // Only the normal picture sets the size; the pressed and disabled ones are drawn into the same
    // box.
    adaptSize(normal_.size());
}

void Button::setPressedPicture(const std::string& picture) { pressed_.load(picture); }
void Button::setDisabledPicture(const std::string& picture) { disabled_.load(picture); }

void Button::setTitleFont(const std::string& font, float size) {
    titleFont_ = font;
    // A size of zero or less changes the font and keeps the current size.
    if (size > 0) titleSize_ = size;
}

Button::State Button::state() const {
    // Tested first, so a highlighted button that is disabled or dim still shows as disabled.
    if (!isEnabled() || !isBright()) return State::Disabled;
    return isHighlighted() ? State::Pressed : State::Normal;
}

void Button::draw(Renderer& r, const AffineTransform& world, float alpha) {
    Size s = contentSize();
    Rect box(0, 0, s.width, s.height);
    Color3 tint = color();
    const detail::Picture* pic = &normal_;
    switch (state()) {
    case State::Normal: break;
    case State::Pressed:
        // Without a pressed picture the normal one stays, untinted.
        if (!pressed_.empty()) pic = &pressed_;
        break;
    case State::Disabled:
        if (!disabled_.empty()) {
            pic = &disabled_;
        } else {
            // Takes each channel to three fifths, 255 becoming 153. The product is computed as
            // int, so it does not overflow a byte. The title keeps its own colour.
            auto grey = [](uint8_t c) { return static_cast<uint8_t>(c * 3 / 5); };
            tint = {grey(tint.r), grey(tint.g), grey(tint.b)};
        }
        break;
    }
    pic->draw(r, box, world, detail::drawColor(tint, alpha));
    if (title_.empty()) return;
    // The title is centred in the box: a one-line block laid out from the top.
    Size ts = r.measureText(titleFont_, titleSize_, title_);
    TextCommand t;
    t.text = title_;
    t.font = titleFont_;
    t.fontSize = titleSize_;
    // The box starts at the bottom edge and its top is where the text begins. With a height of 40
    // and text 20 high the box is 30 high, so the line spans 10 to 30, centred on 20.
    t.box = {s.width, (s.height + ts.height) / 2};
    t.align = TextAlign::Center;
    t.transform = world;
    t.color = detail::drawColor(titleColor_, alpha);
    r.drawText(t);
}

void Button::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("normal", normal_);
    a.field("pressed", pressed_);
    a.field("disabled", disabled_);
    a.field("title", title_);
    a.field("titleFont", titleFont_);
    a.field("titleSize", titleSize_);
    a.field("titleColor", titleColor_);
}

} // namespace engine
