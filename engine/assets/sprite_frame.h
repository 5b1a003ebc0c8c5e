// A named rectangle of a texture, as a sprite sheet describes it.
#pragma once

#include <string>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;
    SpriteFrame(RefPtr<Texture> texture, Rect rect, bool rotated = false, Vec2 offset = {},
                Size originalSize = {})
        : texture_(std::move(texture)), rect_(rect), rotated_(rotated), offset_(offset),
          originalSize_(originalSize.width > 0 ? originalSize : rect.size) {}

    Texture* texture() const { return texture_.get(); }
    // The frame's pixels in the texture, origin at the texture's top-left,
    // size unrotated (as the frame is shown).
    Rect rect() const { return rect_; }
    // True when the pixels are stored turned 90 degrees clockwise in the sheet.
    bool rotated() const { return rotated_; }
    // Offset of the trimmed rectangle's centre from the untrimmed centre (y up).
    Vec2 offset() const { return offset_; }
    // The untrimmed size: the content size of a sprite showing this frame.
    Size originalSize() const { return originalSize_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
