// The level's HUD buttons on uilayer: pause (tag 101), shop (102) and the
// hidden things (10001..10005, one per "find" object not yet found in this
// world). GameScene::touchEvent acts when a touch ends on one of them.
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/pause_layer.h"
#include "game/shell/global.h"
#include "game/store/write_path.h"

namespace {

constexpr int kPauseTag = 101;
constexpr int kShopTag = 102;
constexpr int kFirstThingTag = 10001;
constexpr int kLastThingTag = 10005;
// Opacity doubles as a hidden thing's state: any other value means not yet revealed, this one
// means the next tap collects it.
constexpr int kThingShown = 100;
constexpr int kForceShopTip = 9;

// Forwards every touch phase to touchEvent, which does the filtering. The listener holds a plain
// scene pointer, so the scene must outlive the widget's touches.
void listen(GameScene* scene, engine::Widget* widget) {
    widget->setTouchListener([scene](engine::Widget* sender, engine::TouchEventType type) {
        scene->touchEvent(sender, static_cast<int>(type));
    });
}

// Anchoring at the bottom-left corner is why callers subtract the button's height when placing it
// from the top edge.
engine::RefPtr<engine::Button> cornerButton(const char* picture, int tag) {
    auto b = engine::Button::create(picture);
    b->setAnchorPoint({0, 0});
    b->setTag(tag);
    return b;
}

// The tag carries the bit: 10003 gives bit 2, so mask 4 is set. touchEvent's range check keeps the
// bit within 0..4.
void collectThing(GameScene& scene, engine::Node* thing) {
    int bit = thing->tag() - kFirstThingTag;
    // The level's found set keeps every thing found in it so far.
    scene.suitfound |= 1 << bit;
    // Compared and cleared before the removal, so suitbutton does not go on pointing at a button
    // that has left the layer.
    if (scene.suitbutton == thing) scene.suitbutton = nullptr;
    thing->removeFromParent(true);
    sGlobal::findthingnum += 1;
    // The doubled percent sign becomes one SQL wildcard, so each achievement whose name starts
    // with findthing gets the same running total.
    if (formatsql(sGlobal::sqlstr,
                  "update tovelachievement set processnum='%d' where achievementname like 'findthing%%'",
                  sGlobal::findthingnum))
        runsql();
}

} // namespace

void createHudButtons(GameScene* scene) {
    if (!scene->uilayer) return;
    float top = sGlobal::maph;
    auto pause = cornerButton("topui/pause.png", kPauseTag);
    // With maph 480 and a picture 60 high, y is 480 - 2 - 60 = 418.
    pause->setPosition(2, top - 2 - pause->contentSize().height);
    listen(scene, pause.get());
    scene->uilayer->addChild(pause);
    scene->pausebutton = pause.get();

    auto shop = cornerButton("topui/shop1.png", kShopTag);
    shop->setPosition(pause->contentSize().width + 152, top - 15 - shop->contentSize().height);
    listen(scene, shop.get());
    scene->uilayer->addChild(shop);
}

// The layer owns the button; the returned pointer is only borrowed. Null without a uilayer, and
// the loader then leaves suitbutton as it was.
engine::Node* makeSuitButton(GameScene* scene, const char* image, engine::Vec2 at, int tag) {
    if (!scene->uilayer) return nullptr;
    auto thing = cornerButton(image, tag);
    thing->setPosition(at);
    // Must differ from kThingShown, or the first tap would collect the thing without revealing it.
    thing->setOpacity(30);
    listen(scene, thing.get());
    scene->uilayer->addChild(thing);
    return thing.get();
}

void GameScene::touchEvent(engine::Node* widget, int type) {
    if (!widget || type != static_cast<int>(engine::TouchEventType::Ended)) return;
    int tag = widget->tag();
    if (tag == kPauseTag) {
        if (auto* button = dynamic_cast<engine::Widget*>(widget)) {
            // Dimmed and disabled before the pause opens, so a second tap cannot open it again.
            button->setBright(false);
            button->setTouchEnabled(false);
        }
        PauseLayer::ShowPause(this);
    } else if (tag == kShopTag) {
        if (sGlobal::level == 3 && !sGlobal::bTip[kForceShopTip]) {
            // Set in memory first, so later taps on level 3 skip the database write.
            sGlobal::bTip[kForceShopTip] = true;
            if (formatsql(sGlobal::sqlstr, "update toveltip set isshow=1 where tipname='%s'", "forceshoptip"))
                runsql();
        }
        sGlobal::selshoptype = 2;
        showShopOverlay(this, 0);
    } else if (tag >= kFirstThingTag && tag <= kLastThingTag) {
        if (widget->opacity() != kThingShown)
            widget->setOpacity(kThingShown);
        else
            collectThing(*this, widget);
    }
}
