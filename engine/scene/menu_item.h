// A touchable item of a Menu. The menu selects it while a touch is on it and
// activates it (calls the callback with the item) when the touch ends on it.
// Anchor (0.5, 0.5).
#pragma once

#include <functional>
#include <string>

#include "engine/assets/sprite_frame.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    void visitState(StateArchive& a) override;
    using Callback = std::function<void(MenuItem*)>;

    static RefPtr<MenuItem> create(Callback cb = {});
    MenuItem();
    const char* kind() const override { return "MenuItem"; }

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isSelected() const { return selected_; }

    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the callback (when enabled); the item is kept alive meanwhile.
    virtual void activate();

    // The touch area in the parent's space (the bounding box).
    Rect rect() const { return boundingBox(); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item showing a normal picture, another while selected (and optionally a
// disabled one). Content size = the normal picture's size. Missing pictures
// give log lines; the item still works, invisible.
class ImageMenuItem : public MenuItem {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<ImageMenuItem> create(const std::string& normalPicture, const std::string& selectedPicture,
                                        Callback cb = {});
    static RefPtr<ImageMenuItem> create(const std::string& normalPicture, const std::string& selectedPicture,
                                        const std::string& disabledPicture, Callback cb);
    static RefPtr<ImageMenuItem> createFromFrames(SpriteFrame* normal, SpriteFrame* selected,
                                                        Callback cb = {});
    static RefPtr<ImageMenuItem> createFromFrameNames(const std::string& normal,
                                                            const std::string& selected, Callback cb = {});
    // Any sprites (the item takes them as children).
    static RefPtr<ImageMenuItem> createFromSprites(Sprite* normal, Sprite* selected, Sprite* disabled = nullptr,
                                                   Callback cb = {});
    ImageMenuItem() = default;
    const char* kind() const override { return "ImageMenuItem"; }

    Sprite* normalImage() const { return normal_.get(); }
    Sprite* selectedImage() const { return selected_.get(); }
    Sprite* disabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

private:
    void setImages(Sprite* normal, Sprite* selected, Sprite* disabled);
    void showImages();

    RefPtr<Sprite> normal_, selected_, disabled_;
};

} // namespace engine
