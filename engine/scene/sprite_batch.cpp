/*
 * Merges the quads of a subtree that share one texture into runs. visit hands Node::visit a
 * Gatherer in place of the renderer, and matching quads pile up in quads_ until other drawing or
 * the end of the visit sends them out. Two matching quads, a foreign one and another match thus
 * become drawQuads of 2, drawQuad, and drawQuads of 1.
 */
#include "engine/scene/sprite_batch.h"
#include "engine/core/state_archive.h"

#include "engine/assets/texture_cache.h"

namespace engine {

namespace {
// Stands between the batch's subtree and the real renderer: quads of the
// batch texture are gathered; anything else flushes them first, so the
// drawing order of the subtree is kept.
class Gatherer : public Renderer {
public:
    Gatherer(Renderer& out, const Texture* tex, std::vector<QuadCommand>& quads)
        : out_(out), tex_(tex), quads_(quads) {
        // The vector belongs to the batch and outlives the Gatherer; clearing keeps its capacity
        // for the next visit.
        quads_.clear();
    }
    void flush() {
        if (!quads_.empty()) out_.drawQuads(quads_.data(), quads_.size());
        quads_.clear();
    }
    void beginFrame(const FrameInfo& f) override { out_.beginFrame(f); }
    void endFrame() override { out_.endFrame(); }
    void drawQuad(const QuadCommand& q) override {
        // The null test matters for a batch without texture: a quad with a null texture would
        // otherwise match it and be gathered.
        if (tex_ && q.texture == tex_) {
            quads_.push_back(q);
        } else {
            flush();
            out_.drawQuad(q);
        }
    }
    void drawQuads(const QuadCommand* q, size_t n) override {
        // Tests quads one by one, so a nested batch's run can join this one when the textures
        // match.
        for (size_t i = 0; i < n; ++i) drawQuad(q[i]);
    }
    void drawPolygon(const PolygonCommand& p) override { flush(); out_.drawPolygon(p); }
    void drawText(const TextCommand& t) override { flush(); out_.drawText(t); }
    void beginClip(const ClipCommand& c) override { flush(); out_.beginClip(c); }
    void beginClipContent() override { flush(); out_.beginClipContent(); }
    void endClip() override { flush(); out_.endClip(); }
    // Draws nothing, so the pending run need not be broken.
    Size measureText(std::string_view font, float size, std::string_view text) override {
        return out_.measureText(font, size, text);
    }

private:
    Renderer& out_;
    const Texture* tex_;
    std::vector<QuadCommand>& quads_;
};
} // namespace

RefPtr<SpriteBatch> SpriteBatch::create(const std::string& path, size_t capacity) {
    // The temporary reference lasts until the full expression ends, by which time texture_ has
    // taken the texture.
    return createFromTexture(textures().get(path).get(), capacity);
}

RefPtr<SpriteBatch> SpriteBatch::createFromTexture(Texture* texture, size_t capacity) {
    auto b = make<SpriteBatch>();
    b->texture_ = texture;
    b->quads_.reserve(capacity);
    return b;
}

SpriteBatch::SpriteBatch() = default;

void SpriteBatch::visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) {
    if (!isVisible()) return;
    Gatherer g(r, texture_.get(), quads_);
    Node::visit(g, parentWorld, parentAlpha);
    // Gatherer has no flushing destructor: without this call the last run would never be drawn,
    // and the next visit would clear it.
    g.flush();
}

void SpriteBatch::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("texture", texture_);
    a.field("quads", quads_);
}

} // namespace engine
