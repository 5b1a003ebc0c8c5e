// LevelScene: the world selection. One big door per world on the pages of a
// page view, turned by dragging or with the arrows; a tap on an open door
// leads to that world's level grid. It shows the keys collected, the key
// figure of the selected world, the money and a button that pays 10 coins
// every three minutes (the wait runs on across screens: sGlobal::getpretime).
// The first entry into challenge mode shows an introduction picture once.
//
// Page 3 carries the "more worlds to come" door: it is never entered.
//
// Layout "tovelworld_1/tovelworld_1.json" with the arrows' animations
// "leftani" and "rightani". Touches: the buttons' GUI layer at -130, the
// screen at -129 claiming every touch and forwarding drags in the page area
// to the page view. Main thread only.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace engine {
class GuiLayer;
class PageView;
} // namespace engine

class LevelScene : public engine::Layer {
public:
    enum Button { kLeft = 1001, kRight = 1002, kShop = 1003, kFreeCoins = 3006 };
    static constexpr int kPages = 4;
    static constexpr int kFreeCoinWaitMs = 180000;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<LevelScene> create();

    LevelScene();
    const char* kind() const override { return "LevelScene"; }
    void visitState(engine::StateArchive& a) override;
    bool init();
    void onEnter() override;

    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
    void onTouchCancelled(engine::Touch& touch) override;

    void touchEvent(engine::Widget* sender, engine::TouchEventType type);
    void pressButton(int tag);
    void pageViewEvent(size_t page);
    void actionupdate(float dt);
    void updateKeyNum();
    static void updateWorldLock();
    void menuCallBackBack();
    void actionOver(engine::Node* node, int type);
    void MenuClick(int tag);

    engine::GuiLayer* gui() const { return guiB_; }
    engine::PageView* pages() const { return pages_; }
    bool isIntroShown() const { return intro_ != nullptr; }
    bool canEnterDoor() const { return doorEntry_; }
    // The door of page `page`, or null.
    engine::Node* door(int page) const;
    engine::Node* intro() const { return intro_; }

private:
    void freeCoinsReady(bool ready);
    void enterWorld(int world);

    engine::GuiLayer* guiA_ = nullptr; // the page view
    engine::GuiLayer* guiB_ = nullptr; // the layout
    engine::PageView* pages_ = nullptr;
    engine::Widget* left_ = nullptr;
    engine::Widget* right_ = nullptr;
    engine::Node* intro_ = nullptr;
    int wave_ = 1;
    bool dragging_ = false;
    bool tapped_ = true;
    bool doorEntry_ = true;
    bool tapInPages_ = false;
    engine::Vec2 downAt_;
    int downTime_ = 0;
};
