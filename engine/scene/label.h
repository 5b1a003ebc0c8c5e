// Text in a system font. Content size = the backend's measure of the text
// (director().renderer().measureText), or the fixed dimensions when given.
// Anchor (0.5, 0.5).
#pragma once

#include <string>

#include "engine/backend/renderer.h"
#include "engine/scene/node.h"

namespace engine {

class Label : public Node {
public:
    void visitState(StateArchive& a) override;
    // An empty font name means the default font.
    static RefPtr<Label> create(const std::string& text, const std::string& font, float fontSize);
    // Text laid out inside fixed dimensions with an alignment.
    static RefPtr<Label> create(const std::string& text, const std::string& font, float fontSize,
                                Size dimensions, TextAlign align = TextAlign::Left);
    Label();
    const char* kind() const override { return "Label"; }
    std::string describe() const override;

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const std::string& font() const { return font_; }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    TextAlign alignment() const { return align_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    void relayout();

    std::string text_, font_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlign align_ = TextAlign::Left;
};

} // namespace engine
