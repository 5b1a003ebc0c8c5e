// Text drawn from a bitmap font (.fnt, engine/assets/bitmap_font.h): one quad
// per glyph from the font's page picture. Lines split at '\n'; content size =
// widest line x (lines x line height). Characters missing from the font are
// skipped. A missing font gives one log line and an empty label.
// Anchor (0.5, 0.5).
#pragma once

#include <string>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/ref.h"
#include "engine/scene/node.h"

namespace engine {

class Texture;

class BitmapFontLabel : public Node {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<BitmapFontLabel> create(const std::string& text, const std::string& fntPath);
    BitmapFontLabel();
    const char* kind() const override { return "BitmapFontLabel"; }
    std::string describe() const override;

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const std::string& fontPath() const { return fntPath_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    void relayout();

    std::string text_, fntPath_;
    struct Glyph {
        Rect source; // pixels of its page
        Rect dest;   // node space
        RefPtr<Texture> page;
        void visitState(StateArchive& a) {
            a.field("source", source);
            a.field("dest", dest);
            a.field("page", page);
        }
    };
    std::vector<Glyph> glyphs_;
    std::vector<QuadCommand> quads_;
};

} // namespace engine
