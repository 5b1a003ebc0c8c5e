/*
 * Resolves a name to a texture and source rectangle and draws it as one textured quad. load()
 * begins with clear(), so a failed load leaves an empty picture, for which draw() issues nothing.
 * draw() works in untrimmed picture units and scales to the box last, which keeps trimmed margins
 * in proportion.
 */
#include "engine/gui/detail/picture.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"

namespace engine::detail {

bool Picture::load(const std::string& name) {
    clear();
    if (name.empty()) return false;
    if (RefPtr<SpriteFrame> f = spriteFrames().find(name)) {
        if (!f->texture()) return false;
        texture_ = f->texture();
        rect_ = f->rect();
        rotated_ = f->rotated();
        offset_ = f->offset();
        original_ = f->originalSize();
    } else if (RefPtr<Texture> t = textures().get(name)) { // logs a missing picture
        texture_ = t;
        rect_ = Rect({0, 0}, t->size());
        original_ = t->size();
    } else {
        return false;
    }
    // Set last, so a name is kept only for a picture that was found.
    name_ = name;
    return true;
}

void Picture::clear() {
    name_.clear();
    texture_ = nullptr;
    rect_ = {};
    rotated_ = false;
    offset_ = {};
    original_ = {};
}

void Picture::draw(Renderer& r, const Rect& box, const AffineTransform& world, Color4 color, float from,
                   float to) const {
    if (!texture_ || original_.width <= 0 || original_.height <= 0 || rect_.size.width <= 0 ||
        rect_.size.height <= 0 || color.a == 0)
        return;
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
    // Where the trimmed pixels sit in the untrimmed picture, and the part of
    // them inside the visible span.
    float tx0 = (original_.width - rect_.size.width) / 2 + offset_.x;
    float ty0 = (original_.height - rect_.size.height) / 2 + offset_.y;
    // With an original width of 100, a trimmed width of 60 and no offset, the pixels span 20 to
    // 80. Drawing up to 0.5 keeps 20 to 50, half of them; up to 0.2 leaves nothing.
    float c0 = std::max(tx0, from * original_.width);
    float c1 = std::min(tx0 + rect_.size.width, to * original_.width);
    if (c1 <= c0) return;
    float u0 = (c0 - tx0) / rect_.size.width, u1 = (c1 - tx0) / rect_.size.width;

    float sx = box.size.width / original_.width, sy = box.size.height / original_.height;
    QuadCommand q;
    q.texture = texture_.get();
    q.source = rect_;
    q.sourceRotated = rotated_;
    // The shown left edge is the stored top edge of a rotated frame: the
    // span moves along the stored y then.
    if (rotated_)
        q.source.origin.y += u0 * rect_.size.width;
    else
        q.source.origin.x += u0 * rect_.size.width;
    q.source.size.width = (u1 - u0) * rect_.size.width;
    q.dest = Rect(box.origin.x + c0 * sx, box.origin.y + ty0 * sy, (c1 - c0) * sx, rect_.size.height * sy);
    q.transform = world;
    q.color = color;
    r.drawQuad(q);
}

Color4 drawColor(Color3 tint, float alpha) {
    // Clamped before scaling so the result fits a byte; 0.5 gives 127.5, rounded to 128.
    return Color4(tint, static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)));
}

} // namespace engine::detail
