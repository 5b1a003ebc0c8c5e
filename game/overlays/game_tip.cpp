/*
 * Shows a picture over a level and holds the level frozen until the tip is closed. ShowTip builds
 * the tip, adds it to the level and keeps the freeze record that close later hands back to
 * thawLevel. In between, button presses arrive through MenuClick at pressButton, which changes
 * page_ and has showPage swap the picture. What is on screen follows from page_, so page_ has to
 * be set before showPage runs.
 */
#include "game/overlays/game_tip.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/level/game_scene.h"
#include "game/overlays/mask_layer.h"

GameTip* GameTip::ShowTip(GameScene* layer, int id) {
    if (!layer) {
        engine::log::warn("tips: tip %d asked for without a level", id);
        return nullptr;
    }
    auto tip = engine::make<GameTip>();
    if (!tip->init(layer, id)) return nullptr;
    // From here the level holds the tip, so the raw pointer returned below stays valid until close
    // takes the tip out of its parent.
    layer->addChild(tip, 101);
    tip->freeze_ = freezeLevel(layer, tip.get());
    return tip.get();
}

GameTip::GameTip() = default;

bool GameTip::init(GameScene* layer, int id) {
    layer_ = layer;
    setContentSize({960, 640});
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    addBackdrop(this, {0, 0, 0, 100});

    auto item = [this](const char* picture, engine::Vec2 at, float scale, const char* name) {
        auto made = engine::ImageMenuItem::create(picture, picture, [this](engine::MenuItem* m) { MenuClick(m); });
        made->setPosition(at);
        made->setScale(scale);
        made->setName(name);
        return made;
    };
    auto previous = item("topui/2.png", {690, 30}, 1.2f, "previous");
    auto next = item("topui/3.png", {770, 30}, 1.2f, "next");
    auto close = item("topui/close.png", {860, 100}, 1.0f, "close");
    auto menu = engine::Menu::create();
    menu->setTouchPriority(-1129);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->addItem(previous.get(), 0, kPrevious);
    menu->addItem(next.get(), 0, kNext);
    menu->addItem(close.get(), 0, kClose);
    addChild(menu, 10);
    previous_ = previous.get();
    next_ = next.get();

    book_ = id == 0;
    // Id 0 gives page 8 with the arrows; id 108 stays 108 here, since pressButton compares the
    // full number, and the arrows are hidden.
    page_ = book_ ? kBookPages : id;
    previous_->setVisible(book_);
    next_->setVisible(book_);
    showPage();
    return true;
}

void GameTip::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(-138);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

// The remainder maps page 108 to "tip/8.png" and leaves pages 1 to 99 as they are.
std::string GameTip::pictureName() const {
    char name[32];
    std::snprintf(name, sizeof name, "tip/%d.png", page_ % 100);
    return name;
}

// On the first call, from init, picture_ is still null and there is nothing to remove.
void GameTip::showPage() {
    if (picture_) picture_->removeFromParent(true);
    auto picture = engine::Sprite::create(pictureName());
    picture->setPosition(490, 320);
    addChild(picture, 1);
    picture_ = picture.get();
}

void GameTip::MenuClick(engine::MenuItem* item) {
    if (item) pressButton(item->tag());
}

void GameTip::pressButton(int tag) {
    if (closed_) return;
    switch (tag) {
    case kNext:
        // The arrows show in the book only.
        if (!book_) return;
        // Page 3 gives 3 % 8 + 1 = 4, and page 8 gives 0 + 1 = 1.
        page_ = page_ % kBookPages + 1;
        showPage();
        break;
    case kPrevious:
        if (!book_) return;
        page_ = page_ == 1 ? kBookPages : page_ - 1;
        showPage();
        break;
    case kClose:
        // With page_ now 1, the next close press fails this test and reaches close().
        if (page_ == kMoveTip) {
            // The move tip goes on to the walking tip.
            page_ = 1;
            showPage();
            return;
        }
        close();
        break;
    default:
        break;
    }
}

// closed_ is set first, so a later press returns at the top of pressButton and the level is thawed
// once.
void GameTip::close() {
    closed_ = true;
    engine::RefPtr<GameTip> keep(this); // removed below, from its own button
    thawLevel(layer_, freeze_);
    // A forced step still showing keeps the level frozen.
    if (layer_ && layer_->overlay2) layer_->unscheduleUpdate();
    removeFromParent(true);
}

void GameTip::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("layer_", layer_);
    a.field("freeze_", freeze_);
    a.field("picture_", picture_);
    a.field("previous_", previous_);
    a.field("next_", next_);
    a.field("page_", page_);
    a.field("book_", book_);
    a.field("closed_", closed_);
}
