// A layer of menu items. It claims a touch that begins on an enabled, visible
// item (topmost first), shows the item selected while the touch stays on it
// and activates it when the touch ends on it. Touch priority default -128,
// swallowing; anchor and position (0, 0).
#pragma once

#include <initializer_list>

#include "engine/scene/layer.h"
#include "engine/scene/menu_item.h"

namespace engine {

class Menu : public Layer {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::initializer_list<RefPtr<MenuItem>> items);
    Menu();
    const char* kind() const override { return "Menu"; }

    void addItem(MenuItem* item, int z = 0, int tag = -1);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    MenuItem* selectedItem() const { return selected_.get(); }

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void onExit() override;

private:
    MenuItem* itemAt(const Touch& touch) const;
    bool shownOnScreen() const;

    RefPtr<MenuItem> selected_;
    bool enabled_ = true;
    bool tracking_ = false;
};

} // namespace engine
