/*
 * Follows one touch at a time from begin to end and turns it into selecting and activating items.
 * onTouchBegan() claims the touch, moves shift the selection to whichever item is under it, and
 * the end activates the item. tracking_ stays set while the touch is off all items, so sliding
 * back selects again.
 */
#include "engine/scene/menu.h"
#include "engine/core/state_archive.h"

namespace engine {

RefPtr<Menu> Menu::create() { return make<Menu>(); }

RefPtr<Menu> Menu::create(std::initializer_list<RefPtr<MenuItem>> items) {
    auto m = make<Menu>();
    for (auto& i : items) m->addItem(i.get());
    return m;
}

Menu::Menu() {
    // Ahead of layers at the default priority 0, as lower values are asked first.
    setTouchPriority(-128);
    setTouchEnabled(true);
}

void Menu::addItem(MenuItem* item, int z, int tag) {
    if (item && tag != -1)
        addChild(item, z, tag);
    else
        addChild(item, z);
}

bool Menu::shownOnScreen() const {
    // A hidden ancestor hides the menu too, though the menu's own flag still says visible.
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(const Touch& touch) const {
    const auto& kids = children();
    // Counts down from the last child; the test precedes the decrement, so the unsigned index ends
    // cleanly at 0 and an empty list is skipped.
    for (size_t i = kids.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(kids[i].get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 p = item->convertTouchToNodeSpace(touch);
        if (Rect({0, 0}, item->contentSize()).containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch& touch) {
    // While one touch is tracked, a second one is refused.
    if (!enabled_ || tracking_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch);
    if (!item) return false;
    selected_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch& touch) {
    if (!tracking_) return;
    MenuItem* item = itemAt(touch);
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch& touch) {
    if (!tracking_) return;
    tracking_ = false;
    // The local reference keeps the item alive, and the menu's state is reset before the callback
    // can run.
    RefPtr<MenuItem> item = std::move(selected_);
    selected_ = nullptr;
    if (!item) return;
    item->unselected();
    // Comes last, since the callback may remove this menu; no member is used afterwards.
    if (itemAt(touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch&) {
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_ = nullptr;
}

void Menu::onExit() {
    // A touch may still be in progress; without this the item would stay highlighted.
    if (selected_) selected_->unselected();
    selected_ = nullptr;
    tracking_ = false;
    Layer::onExit();
}

void Menu::visitState(StateArchive& a) {
    Layer::visitState(a);
    a.field("selected", selected_);
    a.field("enabled", enabled_);
    a.field("tracking", tracking_);
}

} // namespace engine
