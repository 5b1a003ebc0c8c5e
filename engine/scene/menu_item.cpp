/*
 * Implements a clickable item and a variant that shows a picture for each state. The image
 * factories all end in createFromSprites(), which adds the sprites as children and sets the
 * callback. Afterwards the sprites stay in place and showImages() only switches their visibility,
 * so it has to run after each change of the selected or enabled state.
 */
#include "engine/scene/menu_item.h"
#include "engine/core/state_archive.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback cb) {
    auto m = make<MenuItem>();
    m->setCallback(std::move(cb));
    return m;
}

// Centred on its position, unlike the state sprites inside it, which sit at the origin.
MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the menu (and with it this item).
    RefPtr<MenuItem> keep(refCount() > 0 ? this : nullptr);
    // Runs a copy, so a callback that replaces this item's callback does not destroy the function
    // being executed.
    Callback cb = callback_;
    cb(this);
}

// ---- ImageMenuItem --------------------------------------------------------

RefPtr<ImageMenuItem> ImageMenuItem::create(const std::string& normal, const std::string& selected, Callback cb) {
    return create(normal, selected, std::string(), std::move(cb));
}

RefPtr<ImageMenuItem> ImageMenuItem::create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, Callback cb) {
    // An empty path means no picture for that state; showImages() then falls back to the normal
    // one.
    auto sel = selected.empty() ? nullptr : Sprite::create(selected);
    auto dis = disabled.empty() ? nullptr : Sprite::create(disabled);
    // The temporary normal sprite lives until the end of this statement, by which time setImages()
    // has made it a child.
    return createFromSprites(Sprite::create(normal).get(), sel.get(), dis.get(), std::move(cb));
}

RefPtr<ImageMenuItem> ImageMenuItem::createFromFrames(SpriteFrame* normal, SpriteFrame* selected,
                                                            Callback cb) {
    auto sel = selected ? Sprite::createFromFrame(selected) : nullptr;
    return createFromSprites(Sprite::createFromFrame(normal).get(), sel.get(), nullptr, std::move(cb));
}

RefPtr<ImageMenuItem> ImageMenuItem::createFromFrameNames(const std::string& normal,
                                                                const std::string& selected, Callback cb) {
    auto sel = selected.empty() ? nullptr : Sprite::createFromFrameName(selected);
    return createFromSprites(Sprite::createFromFrameName(normal).get(), sel.get(), nullptr,
                             std::move(cb));
}

RefPtr<ImageMenuItem> ImageMenuItem::createFromSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                       Callback cb) {
    auto m = make<ImageMenuItem>();
    m->setImages(normal, selected, disabled);
    m->setCallback(std::move(cb));
    return m;
}

void ImageMenuItem::setImages(Sprite* normal, Sprite* selected, Sprite* disabled) {
    for (Sprite* s : {normal, selected, disabled}) {
        // A sprite that already has a parent is not added again or moved, so one already in this
        // item can be passed once more.
        if (!s || s->parent()) continue;
        // Puts the sprite's corner on the item's origin, so that the pictures line up with the
        // touch area, which starts at (0, 0).
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        addChild(s);
    }
    normal_ = normal;
    selected_ = selected;
    disabled_ = disabled;
    // Only the normal picture sets the touch area; larger or smaller pictures for other states do
    // not alter it.
    if (normal) setContentSize(normal->contentSize());
    showImages();
}

// Disabled wins over selected, and a state counts only if it has a picture. An item both selected
// and disabled, with all three pictures, shows just the disabled one; without a disabled picture
// it shows the selected one.
void ImageMenuItem::showImages() {
    bool sel = isSelected() && selected_;
    bool dis = !isEnabled() && disabled_;
    if (normal_) normal_->setVisible(!sel && !dis);
    if (selected_) selected_->setVisible(sel && !dis);
    if (disabled_) disabled_->setVisible(dis);
}

void ImageMenuItem::selected() {
    // The base class goes first, because showImages() reads the state through isSelected().
    MenuItem::selected();
    showImages();
}

void ImageMenuItem::unselected() {
    MenuItem::unselected();
    showImages();
}

void ImageMenuItem::setEnabled(bool e) {
    // Same order as above: isEnabled() must give the new value before the pictures are chosen.
    MenuItem::setEnabled(e);
    showImages();
}

void MenuItem::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("callback", callback_);
    a.field("enabled", enabled_);
    a.field("selected", selected_);
}

void ImageMenuItem::visitState(StateArchive& a) {
    MenuItem::visitState(a);
    a.field("normal", normal_);
    a.field("selected", selected_);
    a.field("disabled", disabled_);
}

} // namespace engine
