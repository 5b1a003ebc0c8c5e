// Forced steps of the guided tutorials, and the handler of the level's
// dialog buttons. A step freezes the level (its actions, update and looping
// sounds), covers the screen with a layer that claims every touch and points
// a pulsing hand at one spot; only a tap on the step's button there goes on,
// and that tap does what the step teaches (walks the hero, holds a tool,
// uses it, ...). Steps chain through this handler: the tap on one may show
// the next.
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/director/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/assets/tmx_map.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/level/tool_table.h"
#include "game/overlays/mask_layer.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"

namespace {

constexpr int kLeaveTag = 2;
constexpr int kFirstStep = 3;
constexpr int kLastStep = 99;
constexpr int kGiftTake = 102;
constexpr int kGiftClose = 110;

// The tool whose strip cell a step points at, or 0.
int stepTool(int step) {
    switch (step) {
    case 9:
    case 16: return kToolSpellBook;
    case 8: return kToolHammer;
    case 7: return kToolShoe;
    case 6: return kToolHideBody;
    case 10: return kToolDizziness;
    default: return 0;
    }
}

// The size of the spotlight and of the step's button.
float stepSize(int step) {
    switch (step) {
    case 1:
    case 4:
    case 5:
    case 15: return 0.8f;
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 16: return 0.6f;
    case 11: return 0.55f;
    case 12: return 0.5f;
    default: return 1.0f;
    }
}

} // namespace

void GameScene::ShowForceTip(engine::Vec2 point, int step) {
    showStep(point, step, true);
}

void GameScene::ShowForceNotTip(engine::Vec2 point, int step) {
    showStep(point, step, false);
}

void GameScene::showStep(engine::Vec2 point, int step, bool darken) {
    if (overlay2) {
        engine::log::warn("tips: step %d asked for while another step shows; ignored", step);
        return;
    }
    // 1. A tool step lands on the tool's cell of the strip.
    if (int tool = stepTool(step); darken && tool != 0) point.x += 630 - 70 * getToolTemIndex(tool);
    tippoint = point;
    const float x = point.x, y = point.y;
    const float size = stepSize(step);

    // 2. The layer that claims every touch.
    auto mask = MaskLayer::create({0, 0, 0, 0});
    mask->setName("forcetip");
    mask->setContentSize({960, 640});
    mask->setAnchorPoint({0, 0});
    mask->setPosition(0, 0);
    // Above every other layer's touches, the shop's message over a level
    // included (-328): while a step shows, only its button goes on.
    mask->setTouchPriority(-400);
    mask->setSwallowsTouches(true);
    mask->setTouchEnabled(true);
    engine::Node* host = parent() ? parent() : this;
    host->addChild(mask, 101);
    overlay2 = mask.get();

    // 3. The level freezes.
    if (engine::director().scheduler().isUpdateScheduled(this)) stepfreeze = freezeLevel(this);

    // 4. The button and the hand, in map pixels.
    auto plain = engine::Layer::create();
    plain->setAnchorPoint({0, 0});
    plain->setPosition(0, 0);
    plain->setScale(sGlobal::xscale, sGlobal::yscale);
    mask->addChild(plain, 2);
    auto button = engine::ImageMenuItem::createFromFrameNames("thumbmask.png", "thumbmask.png",
                                                              [this](engine::MenuItem* m) { keyMenuClicked(m); });
    button->setName("step");
    button->setOpacity(1);
    button->setPosition(x + 40, y + 40);
    button->setScale(size);
    auto menu = engine::Menu::create();
    menu->setTouchPriority(-401);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->addItem(button.get(), 0, step);
    plain->addChild(menu);

    auto hand = engine::Sprite::createFromFrameName("thumb.png");
    hand->setName("hand");
    if (step == 11) {
        hand->setFlipX(true);
        hand->setPosition(x + 100, y - 30);
    } else {
        hand->setPosition(x - 20, y - 30);
    }
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f)})));
    plain->addChild(hand, 10);

    // 5. The dizziness step says what the charm does.
    if (step == 10) {
        auto text = engine::Label::create(sGlobal::tiparr[7], "", 40);
        text->setPosition(480, 320);
        plain->addChild(text, 100);
    }

    // 6. The spotlight: the screen darkened but for a hole at the button.
    auto shade = engine::DrawNode::create();
    shade->drawPolygon({{0, 0}, {0, 640}, {960, 640}, {960, 0}}, {0, 0, 0, static_cast<uint8_t>(darken ? 153 : 0)});
    auto hole = engine::Sprite::createFromFrameName("thumbmask.png");
    hole->setPosition(x + 40, y + 40);
    hole->setScale(size);
    auto clip = engine::ClippingNode::create(hole.get());
    clip->setInverted(true);
    clip->setAlphaThreshold(1);
    clip->setScale(sGlobal::xscale, sGlobal::yscale);
    clip->addChild(shade);
    mask->addChild(clip, 1);
    if (darken) {
        auto ring = engine::Sprite::create("thumbmask1.png");
        ring->setPosition(x + 40, y + 40);
        ring->setOpacity(153);
        ring->setScale(size);
        plain->addChild(ring);
    }
}

void GameScene::keyMenuClicked(engine::Node* item) {
    if (!item) return;
    engine::RefPtr<engine::Node> keep(item);
    const int t = item->tag();
    if (t >= kFirstStep && t <= kLastStep) {
        // The step is done: its layer goes and the level goes on.
        if (!overlay2) return; // a second tap on the same step
        engine::RefPtr<engine::Node> layer(overlay2);
        overlay2 = nullptr;
        layer->removeFromParent(true);
        thawLevel(this, stepfreeze);
    }
    switch (t) {
    case kLeaveTag:
        if (leftlevel_) return; // torn down once
        leftlevel_ = true;
        ReleaseAll();
        openLevelGrid();
        break;
    case 3:
        sGlobal::selshoptype = 1;
        showShopOverlay(this, kToolHammer);
        setShopOverlayTouchable(this, false);
        ShowForceTip({342, 165}, 14);
        break;
    case 4:
    case 13:
    case 17:
    case 18: {
        engine::Vec2 target = tippoint;
        findRoad(target);
        break;
    }
    case 6:
        HideEffect(selectedtool);
        break;
    case 8:
    case 9: {
        ToolNode* tool = selectedtool;
        selectedtool = nullptr;
        if (t == 8)
            HammerEffect(tool);
        else
            SpellBookEffect(tool);
        stepTowardsEnemy();
        break;
    }
    case 10: {
        ToolNode* tool = selectedtool;
        selectedtool = nullptr;
        DizzinessEnemy(tool);
        TopTableItem(nullptr);
        break;
    }
    case 14:
        buyShopHighlight(this);
        ShowForceTip({780, 50}, 15);
        break;
    case 15:
        closeShopOverlay(this);
        if (engine::TMXLayer* sign = map ? map->layer("maptip") : nullptr) sign->removeFromParent(true);
        break;
    case 16:
        RemoveTool();
        RemoveMagicEffect(nullptr);
        break;
    case kGiftTake:
    case kGiftClose:
        closeGift(t == kGiftTake);
        break;
    default:
        if (t < kFirstStep || t > kLastStep)
            engine::log::debug("level: no handler for menu item tag %d", t);
        break;
    }
}

// After the hammer or spell-book step: the hand points at the cook to use
// it on (the first of the level, the second on level 6).
void GameScene::stepTowardsEnemy() {
    TopTableItem(nullptr);
    int wanted = sGlobal::level == 6 ? 2 : 1;
    for (const auto& e : collisions) {
        if (e->type != kCook || --wanted > 0) continue;
        tippoint = {e->x + 17, e->y + 25};
        ShowForceTip(tippoint, 4);
        return;
    }
}
