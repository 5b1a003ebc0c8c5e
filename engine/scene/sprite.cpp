/*
 * Turns a texture, a rectangle of it and an optional frame into one textured quad for the
 * renderer. The create functions build an empty sprite and run an init function on it. A
 * successful init ends in setTextureRect, directly or by way of setSpriteFrame, so rectangle,
 * rotation and content size change together. draw reads those fields later and places the
 * rectangle inside the content box, shifted by the trim offset.
 */
#include "engine/scene/sprite.h"
#include "engine/core/state_archive.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/backend/renderer.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The lambdas passed in drop the bool of the init functions, so a failed init still hands back the
// default-built sprite.
template <class F>
RefPtr<Sprite> made(F&& init) {
    auto s = make<Sprite>();
    init(*s);
    return s;
}
} // namespace

RefPtr<Sprite> Sprite::create() { return make<Sprite>(); }
RefPtr<Sprite> Sprite::create(const std::string& path) {
    return made([&](Sprite& s) { s.initFromFile(path); });
}
RefPtr<Sprite> Sprite::create(const std::string& path, Rect rect) {
    return made([&](Sprite& s) {
        // The test keeps a miss to the cache's own log line; passing null on would make
        // initFromTexture log a second one.
        if (RefPtr<Texture> t = textures().get(path)) s.initFromTexture(t.get(), rect);
    });
}
RefPtr<Sprite> Sprite::createFromTexture(Texture* t) {
    return made([&](Sprite& s) { s.initFromTexture(t); });
}
RefPtr<Sprite> Sprite::createFromTexture(Texture* t, Rect rect) {
    return made([&](Sprite& s) { s.initFromTexture(t, rect); });
}
RefPtr<Sprite> Sprite::createFromFrame(SpriteFrame* f) {
    return made([&](Sprite& s) { s.initFromFrame(f); });
}
RefPtr<Sprite> Sprite::createFromFrameName(const std::string& name) {
    return made([&](Sprite& s) { s.initFromFrameName(name); });
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

// The caches log a missing picture or frame themselves: one line per miss.
bool Sprite::initFromFile(const std::string& path) {
    RefPtr<Texture> t = textures().get(path);
    return t && initFromTexture(t.get());
}

bool Sprite::initFromTexture(Texture* t) {
    if (!t) {
        log::warn("sprite: null texture");
        return false;
    }
    return initFromTexture(t, Rect({0, 0}, t->size()));
}

bool Sprite::initFromTexture(Texture* t, Rect rect) {
    if (!t) {
        log::warn("sprite: null texture");
        return false;
    }
    texture_ = t;
    // A sprite that showed a trimmed frame before would otherwise keep that frame's shift.
    // Rotation needs no line here, since the default argument of setTextureRect resets it.
    frame_ = nullptr;
    offset_ = {};
    setTextureRect(rect);
    return true;
}

bool Sprite::initFromFrame(SpriteFrame* f) {
    if (!f) {
        log::warn("sprite: null sprite frame");
        return false;
    }
    setSpriteFrame(f);
    return true;
}

bool Sprite::initFromFrameName(const std::string& name) {
    RefPtr<SpriteFrame> f = spriteFrames().get(name);
    return f && initFromFrame(f.get());
}

void Sprite::setTexture(Texture* t) {
    // Read before the assignment below, which would hide whether there was a texture. A sprite set
    // to null and then given another texture still keeps its old rectangle, because rect_ is not
    // empty.
    bool hadNone = !texture_;
    texture_ = t;
    if (t && hadNone && rect_.size.width <= 0 && rect_.size.height <= 0) setTextureRect(Rect({0, 0}, t->size()));
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmed) {
    rect_ = rect;
    rotated_ = rotated;
    // One positive side is enough for untrimmed to win: a 40x30 rectangle with untrimmed 64x64
    // gives content size 64x64, and without it 40x30. offset_ is not touched here, so callers that
    // switch frames set it themselves.
    setContentSize(untrimmed.width > 0 || untrimmed.height > 0 ? untrimmed : rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* f) {
    if (!f) {
        log::warn("sprite: setSpriteFrame with a null frame");
        return;
    }
    // A later setTextureRect or setTexture leaves frame_ alone, so isFrameDisplayed tells which
    // frame was last set, not which pixels are drawn.
    frame_ = f;
    texture_ = f->texture();
    offset_ = f->offset();
    setTextureRect(f->rect(), f->rotated(), f->originalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    RefPtr<SpriteFrame> f = spriteFrames().get(name);
    if (f) setSpriteFrame(f.get());
}

BlendMode Sprite::blendMode() const { return additive_ ? BlendMode::Additive : BlendMode::Normal; }

std::string Sprite::describe() const {
    if (!texture_) return "empty";
    // The file name only: cache paths are machine-specific, dumps are compared.
    const std::string& path = texture_->path();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept:
    // "ui/a.png" and "a.png" both give "a.png".
    std::string s = "tex=" + path.substr(path.find_last_of('/') + 1);
    char buf[96];
    std::snprintf(buf, sizeof buf, " rect=%g,%g,%g,%g", rect_.origin.x, rect_.origin.y, rect_.size.width,
                  rect_.size.height);
    s += buf;
    if (flipX_) s += " flipX";
    if (flipY_) s += " flipY";
    return s;
}

void Sprite::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Size cs = contentSize();
    // A trimmed frame sits off-centre in its untrimmed box; mirroring the
    // sprite mirrors that offset too.
    Vec2 off{flipX_ ? -offset_.x : offset_.x, flipY_ ? -offset_.y : offset_.y};
    QuadCommand q;
    q.texture = texture_.get();
    q.source = rect_;
    q.sourceRotated = rotated_;
    // Half the spare room centres the rectangle, then the offset moves it. Content 64x64,
    // rectangle 40x30 and offset (3, -2) give the origin (12 + 3, 17 - 2) = (15, 15); with flipX
    // it is (12 - 3, 15) = (9, 15).
    q.dest = Rect({(cs.width - rect_.size.width) / 2 + off.x, (cs.height - rect_.size.height) / 2 + off.y},
                  rect_.size);
    q.flipX = flipX_;
    q.flipY = flipY_;
    q.transform = world;
    q.color = Color4(color(), alphaByte(alpha));
    q.blend = blendMode();
    r.drawQuad(q);
}

void Sprite::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("texture", texture_);
    a.field("frame", frame_);
    // Visited beside the frame, because setTextureRect can move the rectangle and rotation away
    // from the frame's own values.
    a.field("rect", rect_);
    a.field("offset", offset_);
    a.field("rotated", rotated_);
    a.field("flipX", flipX_);
    a.field("flipY", flipY_);
    a.field("additive", additive_);
}

} // namespace engine
