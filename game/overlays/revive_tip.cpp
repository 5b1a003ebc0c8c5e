// The lost-level dialog: two seconds after the hero's death the level end
// opens it over the level, which is never resumed from it. Its layer takes
// every touch (priority -178), so neither the map nor the HUD reacts; its
// one button (tag 2) leaves for the level grid without spending stamina.
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/level/game_scene.h"
#include "game/overlays/mask_layer.h"

namespace {
constexpr int kLeaveTag = 2; // GameScene::keyMenuClicked (force_tip.cpp) leaves
constexpr int kMenuTag = 1001;
} // namespace

void GameScene::ShowReviveTip() {
    if (overlay3) return; // a level is lost once
    auto mask = MaskLayer::create({0, 0, 0, 100});
    mask->setName("revivetip");
    mask->setContentSize({960, 640});
    mask->setAnchorPoint({0, 0});
    mask->setPosition(0, 0);
    mask->setTouchPriority(-178);
    mask->setSwallowsTouches(true);
    mask->setTouchEnabled(true);
    overlay3 = mask.get();
    addChild(mask, 100);

    auto panel = engine::Sprite::create("topui/revivebk.png");
    panel->setPosition(480, 325);
    mask->addChild(panel, 1);

    auto leave = engine::ImageMenuItem::create("topui/no1.png", "topui/no2.png",
                                               [this](engine::MenuItem* item) { keyMenuClicked(item); });
    leave->setName("no");
    leave->setPosition(380, 230);
    auto menu = engine::Menu::create();
    menu->setTouchPriority(-179);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->addItem(leave.get(), 0, kLeaveTag);
    mask->addChild(menu, 2, kMenuTag);
}
