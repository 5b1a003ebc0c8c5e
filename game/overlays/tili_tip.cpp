/*
 * Shows a picture and a pulsing hand over a level, then charges one stamina point when it goes
 * away. ShowTip builds the layer and hands it to the scene, onEnter arms the touches and the
 * timer, and both of these end in close(). That one exit does the charging, redraws the HUD icons,
 * stores the seen flag and removes the layer.
 */
#include "game/overlays/tili_tip.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/state_archive.h"
#include "engine/scene/sprite.h"
#include "engine/services/settings.h"
#include "game/level/game_scene.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/stamina.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"

TiliTip* TiliTip::ShowTip(GameScene* scene, bool) {
    if (!scene) return nullptr;
    auto tip = engine::make<TiliTip>();
    if (!tip->init(scene)) return nullptr;
    scene->addChild(tip, 101);
    // The scene's reference keeps the tip alive, so the returned pointer is only good until
    // close() removes it.
    return tip.get();
}

TiliTip::TiliTip() = default;

bool TiliTip::init(GameScene* scene) {
    scene_ = scene;
    setContentSize({960, 640});
    addBackdrop(this, {0, 0, 0, 100});
    auto panel = engine::Sprite::create("tilitip.png");
    panel->setScale(1.5f);
    panel->setPosition(490, 320);
    addChild(panel, 1);
    auto hand = engine::Sprite::createFromFrameName("thumb.png");
    hand->setAnchorPoint({0, 0});
    hand->setFlipX(true);
    hand->setPosition(sGlobal::mapw / 5, sGlobal::maph - 170);
    // One pulse takes 1.4 s, 0.7 down to 0.8 and 0.7 back to full size.
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.7f, 0.8f), engine::ScaleTo::create(0.7f, 1.0f)})));
    addChild(hand, 10);
    return true;
}

void TiliTip::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(-1128);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    schedule("close", [this](float) { close(); }, 7.0f, 1);
}

void TiliTip::close() {
    // Touch and timer can both get here; a second pass would take another point.
    if (closed_) return;
    closed_ = true;
    engine::RefPtr<TiliTip> keep(this); // removed below, from its own callback
    unschedule("close");
    for (const auto& child : children()) child->stopAllActions();
    // With no point left nothing is charged, but the introduction still counts as seen.
    if (sGlobal::tili > 0) {
        setStamina(sGlobal::tili - 1);
        if (scene_) scene_->refreshTiliValue();
    }
    sGlobal::tiliTip = 1;
    engine::settings().setInt(settingkeys::kTiliTip, 1);
    removeFromParent(true);
}

void TiliTip::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("scene_", scene_);
    a.field("closed_", closed_);
}
