// Text in a system font. Size = the backend's measure of the text, or a fixed
// box the text is laid out in. The text's colour is the node colour.
// Anchor (0.5, 0.5); takes no touches unless asked to.
#pragma once

#include <string>

#include "engine/backend/renderer.h"
#include "engine/gui/widget.h"

namespace engine {

class TextLabel : public Widget {
public:
    void visitState(StateArchive& a) override;
    // An empty font name means the default font; a size of 0 or less gives 20.
    static RefPtr<TextLabel> create(const std::string& text = "", const std::string& font = "", float fontSize = 20);
    const char* kind() const override { return "TextLabel"; }
    std::string describe() const override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& font() const { return font_; }
    void setFont(const std::string& font);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    // Lays the text out in a fixed box (the widget's size) with an alignment.
    void setBox(Size box, TextAlign align);
    TextAlign alignment() const { return align_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    void relayout();

    std::string text_, font_;
    float fontSize_ = 20;
    TextAlign align_ = TextAlign::Center;
};

} // namespace engine
