// ShopLayer: the shop, opened over whatever layer asks for it (the start
// screen, the world selection, the level grid, the running level) and, as
// the pre-level shop, over ShopScene. It sells tools for sGlobal::money; a
// purchase raises the tool's stock and stores it, puts it into the tool bar
// when a level runs, and takes the price. Without the money a short
// not-enough-money message covers the shop for two seconds.
//
// While it is open over a level the level is frozen (unless the pause
// overlay froze it already); over any other layer that layer's per-frame
// update stops until the shop closes.
//
// Opened by the level grid without stamina (sGlobal::isSecode) or by the
// pause overlay's restart without stamina (sGlobal::isRepeat), only the
// revive can be bought, and buying it uses it at once: stamina is 4 and the
// level starts. Closing that shop clears both flags, so a later shop sells
// everything again.
//
// Layout "tovelshop_1/tovelshop_1.ExportJson". Touches: the GUI layer at
// -229, the shop itself at -178 claiming every other touch. Main thread only.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"
#include "game/overlays/level_freeze.h"

class MaskLayer;
namespace engine {
class GuiLayer;
class ScrollView;
class Slider;
class Sprite;
} // namespace engine

class ShopLayer : public engine::Layer {
public:
    // Button tags: 0 back / start, 1 the tool tab, 4.. the goods.
    enum Button { kClose = 0, kToolTab = 1 };

    // Creates the shop and adds it to `parent` at order 100. Null without a
    // parent.
    static ShopLayer* ShowShop(engine::Node* parent);

    ShopLayer();
    const char* kind() const override { return "ShopLayer"; }
    void visitState(engine::StateArchive& a) override;
    bool init(engine::Node* parent);
    void onEnter() override;
    void update(float dt) override; // the money label
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onBackKey() override {}

    // Closes the shop and resumes what it covered.
    void ContinueGame();
    // Shows the tool list (kind 1).
    void showtoolormoney(int kind);
    // The buy buttons' handler: acts on the end of a touch.
    void BuyGoods(engine::Widget* sender, engine::TouchEventType type);
    // Buys the goods of the buy button with that tag.
    void buy(int tag);
    // Points the player at one tool: its picture and buy button pulse and the
    // list scrolls to it.
    void runCellAnimation(int toolId);
    void showTip();
    void showlack();
    void SliderChange(int percent);
    void touchEvent(engine::Widget* sender, engine::TouchEventType type);
    void actionOver(engine::Node* node, int type);

    // The pre-level shop: the start button shown and pulsing, "back" hidden.
    void showStartButton();

    engine::GuiLayer* gui() const { return gui_; }
    engine::Node* opener() const { return parent_; }
    bool isLackShown() const { return lack_ != nullptr; }
    bool isClosed() const { return closed_; }

private:
    engine::Node* parent_ = nullptr;
    engine::GuiLayer* gui_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Slider* slider_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    MaskLayer* lack_ = nullptr;
    float contentHeight_ = 0, viewHeight_ = 0;
    int lastPercent_ = 0;
    LevelFreeze freeze_;
    bool closed_ = false;
    // Opened without stamina (sGlobal::isSecode or isRepeat at opening):
    // only the revive is sold. Closing the shop ends the rule.
    bool reviveOnly_ = false;
    bool restart_ = false; // ... from the pause overlay's restart
};
