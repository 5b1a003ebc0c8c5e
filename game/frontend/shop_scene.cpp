// The pre-level shop and the first-run lead over it.
#include "game/frontend/shop_scene.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/settings.h"
#include "game/frontend/shop_layer.h"
#include "game/level/level_start.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/stamina.h"
#include "game/shell/audio.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"

// A reference to the variable itself, so a change through either name is seen by both.
ShopScene*& ShopScene::gthis = ShopScene_gthis;

engine::RefPtr<ShopScene> ShopScene::create() {
    auto layer = engine::make<ShopScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

ShopScene::ShopScene() = default;

ShopScene::~ShopScene() {
    // Only clears its own entry; a newer ShopScene may have registered itself before this one is
    // destroyed.
    if (gthis == this) gthis = nullptr;
}

// ShowShop stops this layer's update. It stays idle until the shop's start button, through
// ContinueGame, schedules the update again.
bool ShopScene::init() {
    gthis = this;
    shop_ = ShopLayer::ShowShop(this);
    if (shop_) shop_->showStartButton();
    return true;
}

void ShopScene::update(float) {
    // Makes the update run once per start; otherwise the level would be started again on the next
    // frame.
    unscheduleUpdate();
    updateTimer();
    sGlobal::gamemode = 0;
    if (startLevelScene()) return;
    // The grid stays usable.
    engine::log::warn("pre-level shop: level %d could not be started", sGlobal::level);
    // The grid refuses to enter a level while it has a ShopScene child, so a failed start has to
    // take this one away.
    removeFromParent(true);
}

void ShopScene::showFirstLead(engine::Node* grid) {
    if (!grid) return;
    auto thumb = engine::Sprite::createFromFrameName("thumb.png");
    thumb->setPosition(550, 10);
    thumb->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1)})));
    grid->addChild(thumb, 100);
    auto mask = MaskLayer::create({0, 0, 0, 0});
    mask->setName("firstlead");
    mask->setTouchEnabled(true);
    grid->addChild(mask, 80);
    auto start = engine::ImageMenuItem::createFromFrameNames("start1.png", "start1.png");
    start->setTag(1000);
    start->setName("lead");
    // Almost invisible but still present as a menu item that can be tapped.
    start->setOpacity(1);
    start->setPosition(654, 41);
    start->setCallback([](engine::MenuItem*) { startFromLead(); });
    auto menu = engine::Menu::create({start});
    // Far below the shop GUI's -229, so the lead's start item is asked before the shop's buttons.
    menu->setTouchPriority(-1281);
    menu->setPosition(0, 0);
    mask->addChild(menu);
}

void ShopScene::startFromLead() {
    playEffect("music/qitaanniu.mp3");
    sGlobal::isfirstlead = false;
    engine::settings().setInt(settingkeys::kIsFirstLead, 1);
    // Starts the level by scheduling update directly, without going through the shop's
    // ContinueGame. gthis may be null if the pre-level shop is already gone.
    if (gthis) gthis->scheduleUpdate();
}

void ShopScene::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("shop_", shop_);
}
