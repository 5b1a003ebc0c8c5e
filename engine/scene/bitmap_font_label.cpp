/*
 * Lays text out once per change and draws the stored result. relayout() walks the code points with
 * a pen, collects glyph boxes and then turns them into node space in glyphs_. draw() builds quads
 * from glyphs_ and sends them in runs that share a page texture. Each glyph holds a reference to
 * its page, so drawing needs no font lookup.
 */
#include "engine/scene/bitmap_font_label.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/bitmap_font.h"
#include "engine/scene/detail/utf8.h"

namespace engine {

RefPtr<BitmapFontLabel> BitmapFontLabel::create(const std::string& text, const std::string& fntPath) {
    auto l = make<BitmapFontLabel>();
    l->fntPath_ = fntPath;
    l->text_ = text;
    l->relayout();
    return l;
}

BitmapFontLabel::BitmapFontLabel() { setAnchorPoint({0.5f, 0.5f}); }

std::string BitmapFontLabel::describe() const { return "text=\"" + text_ + "\" font=" + fntPath_; }

void BitmapFontLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Pen positions are measured from the top-left of the text block (y down, as
// the .fnt metrics are); glyph rectangles are turned into node space (y up)
// once the block's height is known.
void BitmapFontLabel::relayout() {
    glyphs_.clear();
    RefPtr<BitmapFont> font = fntPath_.empty() ? nullptr : bitmapFonts().get(fntPath_);
    if (!font) {
        setContentSize({});
        return;
    }
    float lineH = font->lineHeight();
    float pen = 0, width = 0;
    int lines = 1;
    uint32_t prev = 0;
    struct Placed {
        Rect source;
        float x, top, w, h;
        Texture* page;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < text_.size();) {
        uint32_t cp = detail::nextCodePoint(text_, i);
        if (cp == '\n') {
            width = std::max(width, pen);
            pen = 0;
            // Clearing prev keeps the last glyph of one line from kerning with the first of the
            // next.
            prev = 0;
            ++lines;
            continue;
        }
        const BitmapGlyph* g = font->glyph(cp);
        // A skipped character leaves prev alone, so the glyphs on either side of it are kerned as
        // neighbours.
        if (!g) continue;
        if (prev) pen += font->kerning(prev, cp);
        placed.push_back({g->rect, pen + g->xoffset, static_cast<float>(lines - 1) * lineH + g->yoffset,
                          g->rect.size.width, g->rect.size.height, font->page(g->page)});
        pen += g->xadvance;
        prev = cp;
    }
    // The last line has no newline to record its width, so it is counted here. Empty text ends up
    // with width 0 and the height of one line.
    width = std::max(width, pen);
    float height = static_cast<float>(lines) * lineH;
    setContentSize({width, height});
    // With a line height of 20, a glyph 10 high with yoffset 3 on the second of two lines has top
    // 23, so its bottom edge lies at 40 - 23 - 10 = 7. A glyph without a page is not drawn but has
    // already taken its advance.
    for (auto& p : placed)
        if (p.page) glyphs_.push_back({p.source, Rect(p.x, height - p.top - p.h, p.w, p.h), p.page});
}

void BitmapFontLabel::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (glyphs_.empty()) return;
    Color4 c(color(), alphaByte(alpha));
    quads_.clear();
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        QuadCommand q;
        q.texture = glyphs_[i].page.get();
        q.source = glyphs_[i].source;
        q.dest = glyphs_[i].dest;
        q.transform = world;
        q.color = c;
        // A call carries quads of one texture only, so a page change sends the run so far: pages
        // A, A, B make two calls, the last one after the loop.
        if (!quads_.empty() && quads_.back().texture != q.texture) {
            r.drawQuads(quads_.data(), quads_.size());
            quads_.clear();
        }
        quads_.push_back(q);
    }
    r.drawQuads(quads_.data(), quads_.size());
}

void BitmapFontLabel::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("text", text_);
    a.field("fntPath", fntPath_);
    a.field("glyphs", glyphs_);
    a.field("quads", quads_);
}

} // namespace engine
