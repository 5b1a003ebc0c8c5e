// A picture: a texture, a rectangle of it and a display frame. Content size
// = the rectangle's (untrimmed) size. Anchor (0.5, 0.5).
//
// Creating from a missing picture or frame name gives one log line and an
// empty sprite (no texture, size 0) that draws nothing, never null.
// Pictures come from the texture cache (engine/assets/texture_cache.h),
// frame names from the sprite-frame cache (engine/assets/sprite_frame_cache.h).
#pragma once

#include <string>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture.h"
#include "engine/backend/renderer.h"
#include "engine/scene/node.h"

namespace engine {

class Sprite : public Node {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& picturePath);
    static RefPtr<Sprite> create(const std::string& picturePath, Rect rect);
    static RefPtr<Sprite> createFromTexture(Texture* texture);
    static RefPtr<Sprite> createFromTexture(Texture* texture, Rect rect);
    static RefPtr<Sprite> createFromFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createFromFrameName(const std::string& frameName);

    Sprite();
    const char* kind() const override { return "Sprite"; }
    std::string describe() const override;

    // For subclasses (game entities) that set their picture after construction.
    // Each returns false (and logs) when the picture is missing.
    bool initFromFile(const std::string& picturePath);
    bool initFromTexture(Texture* texture);
    bool initFromTexture(Texture* texture, Rect rect);
    bool initFromFrame(SpriteFrame* frame);
    bool initFromFrameName(const std::string& frameName);

    Texture* texture() const { return texture_.get(); }
    // Shows the whole texture when the sprite had none; else keeps the rect.
    void setTexture(Texture* texture);
    // Pixels of the texture, origin at its top-left; content size = untrimmed
    // (default: rect.size).
    void setTextureRect(Rect rect, bool rotated = false, Size untrimmed = {});
    Rect textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    // Texture, rect, rotation, trim offset and size from the frame.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame last set (null if the sprite was made from a picture).
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    BlendMode blendMode() const;
    void setAdditive(bool additive) { additive_ = additive; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    Vec2 offset_; // trim offset of the frame (centre of rect from untrimmed centre)
    bool rotated_ = false;
    bool flipX_ = false, flipY_ = false;
    bool additive_ = false;
};

} // namespace engine
