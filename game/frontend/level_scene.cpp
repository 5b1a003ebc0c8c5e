// The world selection: doors on pages, arrows, key figures, the free coins
// and the challenge-mode introduction.
#include "game/frontend/level_scene.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/clock.h"
#include "engine/core/state_archive.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/gui/page_view.h"
#include "engine/gui/panel.h"
#include "engine/gui/text_label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/audio.h"
#include "game/frontend/gain_display.h"
#include "game/frontend/second_scene.h"
#include "game/frontend/shop_layer.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/stamina.h"
#include "game/shell/audio.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/shell/hooks.h"
#include "game/shell/time.h"
#include "game/store/database.h"
#include "game/store/write_path.h"
#include "game/store/writers.h"

namespace {

// Builds the world selection from two GUI layers, the layout with its buttons and above it a page
// view with a door on each page. The layer's own touch handlers forward drags to the page view;
// its turn listener then stores the selected world in sGlobal::bigworldnum, refreshes the key
// figures, dots and arrows, and enters the world if a tap led there. While intro_ is set or
// doorEntry_ is false, buttons, back and drags do nothing. A 0.1 s tick runs the countdown, the
// door waves and the money. sGlobal::getpretime holds 0 for ready, 1 for the first visit, else the
// time the wait began.
const char* const kLayout = "tovelworld_1/tovelworld_1.json";
constexpr int kDoorTag = 200;
// Both limits are inclusive: a touch of 199 ms that ends 29 layout units away on each axis still
// counts as a tap.
constexpr int kTapMs = 199;
constexpr float kTapMove = 29;

// Fifteen levels make a world and a remainder is dropped, so levelnum 50 gives 3; below 15 the
// result is still 1.
int worldCount() {
    int n = sGlobal::levelnum / 15;
    return n < 1 ? 1 : n;
}

// Null for a null gui, an unknown name or a widget of another type, so the setters below leave the
// screen alone when the layout lacks a widget.
template <class T> T* find(engine::GuiLayer* gui, const char* name) {
    return gui ? dynamic_cast<T*>(engine::findWidgetIn(gui, name)) : nullptr;
}

void setText(engine::GuiLayer* gui, const char* name, const std::string& text) {
    if (auto* label = find<engine::TextLabel>(gui, name)) label->setText(text);
}

void setPicture(engine::GuiLayer* gui, const char* name, const char* picture) {
    if (auto* image = find<engine::ImageView>(gui, name)) image->setPicture(picture);
}

// A stamp that cannot be mistaken for "ready" (0) or "first visit" (1).
int freeCoinStamp() {
    int now = clocktimeGetTime();
    // The shift moves the start of the wait by 2 ms at most.
    return (now == 0 || now == 1) ? 2 : now;
}

} // namespace

engine::RefPtr<engine::Scene> LevelScene::scene() {
    auto layer = create();
    if (!layer) return nullptr;
    auto s = engine::Scene::create();
    s->addChild(layer);
    return s;
}

engine::RefPtr<LevelScene> LevelScene::create() {
    auto layer = engine::make<LevelScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

LevelScene::LevelScene() = default;

bool LevelScene::init() {
    // 1.
    sGlobal::isPGame = false;
    sGlobal::isRepeat = false;
    sGlobal::isSecode = false;
    ChangeScene(2);
    // 2.
    auto a = engine::GuiLayer::create();
    // The raw pointers own nothing: the layer keeps its children alive. Order 3 draws the doors
    // over the layout at order 2.
    guiA_ = a.get();
    addChild(a, 3);
    auto b = engine::GuiLayer::create();
    guiB_ = b.get();
    // One step ahead of the screen's -129, so the buttons get a touch before onTouchBegan claims
    // it.
    guiB_->setTouchPriority(-130);
    addChild(b, 2);
    guiB_->addLayout(kLayout);
    // 3.
    if (engine::Widget* back = engine::findWidgetIn(guiB_, "back")) {
        back->setTouchEnabled(true);
        back->setTouchListener([this](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) menuCallBackBack();
        });
    }
    const struct {
        const char* name;
        int tag;
    } buttons[] = {{"worldget", kFreeCoins}, {"lsel", kLeft}, {"rsel", kRight}, {"shop", kShop}};
    for (const auto& bt : buttons) {
        engine::Widget* w = engine::findWidgetIn(guiB_, bt.name);
        // A button the layout does not have is skipped; the others still work.
        if (!w) continue;
        // pressButton() chooses the action by this tag alone.
        w->setTag(bt.tag);
        w->setTouchEnabled(true);
        w->setTouchListener([this](engine::Widget* s, engine::TouchEventType t) { touchEvent(s, t); });
    }
    left_ = engine::findWidgetIn(guiB_, "lsel");
    right_ = engine::findWidgetIn(guiB_, "rsel");
    // 4. The free coins: the first visit of the process starts the wait.
    if (sGlobal::getpretime == 1) {
        freeCoinsReady(false);
        sGlobal::getpretime = freeCoinStamp();
    } else {
        // A wait already under way keeps its old stamp. If it ran out while another screen showed,
        // the first actionupdate() tick makes the button ready.
        freeCoinsReady(sGlobal::getpretime == 0);
    }
    // 5.
    setText(guiB_, "money", std::to_string(sGlobal::money));
    updateWorldLock();
    // 6. The doors.
    auto pages = engine::PageView::create({650, 500});
    pages_ = pages.get();
    pages_->setAnchorPoint({0.5f, 0.5f});
    // Centred at (480, 320), the 650 x 500 view covers x 155 to 805 and y 70 to 570.
    // onTouchBegan() tests these same numbers, so both places must change together.
    pages_->setPosition(480, 320);
    guiA_->addWidget(pages);
    char picture[32];
    for (int i = 0; i < kPages; ++i) {
        auto page = engine::Panel::create({650, 500});
        page->setTag(100 + i);
        // Each picture takes its page's number counted from 1, so page 0 loads doorside1.png;
        // worlddoor.png has no placeholder and is shared by the pages.
        auto add = [&](const char* fmt, int z, float dy, int tag) {
            std::snprintf(picture, sizeof picture, fmt, i + 1);
            auto image = engine::ImageView::create(picture);
            image->setPosition(325, 250 + dy);
            image->setTag(tag);
            page->addChild(image, z);
            return image;
        };
        add("doorside%d.png", 2, 0, -1);
        add("opendoor%d.png", 0, 0, -1);
        // The door lies between the open doorway (0) and its frame (2), so fading it out in
        // enterWorld() uncovers the doorway. Its tag, 200 plus the page, is how enterWorld(),
        // actionupdate() and door() find it again.
        auto door = add("worlddoor.png", 1, -25, kDoorTag + i);
        if (i == 3) {
            auto more = engine::TextLabel::create("未完待续", "", 40);
            engine::Size s = door->contentSize();
            more->setPosition(s.width / 2, s.height / 2);
            door->addChild(more, 1);
        }
        add("blackworld%d.png", 3, 0, 400 + i)->setVisible(false);
        pages_->addPage(page.get());
    }
    pages_->setTurnListener([this](engine::PageView*, size_t page) { pageViewEvent(page); });
    // 7.
    schedule("actionupdate", [this](float dt) { actionupdate(dt); }, 0.1f);
    // Stretches the 960 x 640 layout to the window, each axis by its own factor; layoutPoint() is
    // the inverse.
    setScale(sGlobal::screenx / 960, sGlobal::screeny / 640);
    updateKeyNum();
    // 8. The challenge-mode introduction, once.
    if (sGlobal::isfirstenable) {
        // Cleared before the picture is built, so a later visit does not show it again.
        sGlobal::isfirstenable = 0;
        auto intro = MaskLayer::create({0, 0, 0, 150});
        intro->setName("challengeintro");
        // Far ahead of the screen and its buttons, and swallowing, so nothing underneath gets a
        // touch; the menu at -2129 comes one step earlier still, or its close button could not be
        // pressed.
        intro->setTouchPriority(-2128);
        intro->setSwallowsTouches(true);
        intro->setTouchEnabled(true);
        auto tip = engine::Sprite::create("tip/18.png");
        tip->setPosition(480, 320);
        intro->addChild(tip);
        auto close = engine::ImageMenuItem::create("topui/close.png", "topui/close.png");
        // MenuClick() reacts to tag 3 only, while screen_report.cpp finds the item by its name.
        close->setTag(3);
        close->setName("close");
        close->setPosition(825, 110);
        close->setCallback([this](engine::MenuItem* item) { MenuClick(item->tag()); });
        auto menu = engine::Menu::create({close});
        menu->setTouchPriority(-2129);
        menu->setPosition(0, 0);
        intro->addChild(menu);
        intro_ = intro.get();
        addChild(intro, 20);
    }
    return true;
}

void LevelScene::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(-129);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The turn at rest sets the arrows, the dots and the key figures.
    if (pages_) pages_->scrollToPage(static_cast<size_t>(sGlobal::bigworldnum < 0 ? 0 : sGlobal::bigworldnum));
}

void LevelScene::freeCoinsReady(bool ready) {
    // The button and the countdown are opposites: either the button is lit and takes touches, or
    // "stime" shows the time left.
    if (auto* get = find<engine::Widget>(guiB_, "worldget")) {
        get->setBright(ready);
        get->setTouchEnabled(ready);
    }
    if (auto* stime = find<engine::Widget>(guiB_, "stime")) stime->setVisible(!ready);
    setPicture(guiB_, "getnum", ready ? "tovelworld_1/world10.png" : "tovelworld_1/world0.png");
}

void LevelScene::updateWorldLock() {
    // The array is shared by all visits and made once, so what was stored in it survives a new
    // LevelScene.
    if (LevelScene_worldsuit) return;
    // Room for every world a level can belong to (the suit writer stores
    // worlds 0..5), also while a pack holds fewer.
    const int worlds = worldCount() < 6 ? 6 : worldCount();
    // The trailing parentheses zero the entries. With 75 levels worldCount() is 5, worlds becomes
    // 6 and the array has 7 entries; with 120 levels it has 9.
    LevelScene_worldsuit = new int[static_cast<size_t>(worlds) + 1]();
    LevelScene_worldsuit[0] = 31;
}

void LevelScene::updateKeyNum() {
    int keys = 0;
    // The keys as the statements already requested leave them.
    drain_sql(2000);
    sql_select("select sum(keynum) from tovellevel").intAt(0, 0, keys);
    setText(guiB_, "labelkey", std::to_string(keys));
    int w = sGlobal::bigworldnum;
    // Worlds 0 to 5 read the table, with a negative number taken as world 0. From world 6 on the
    // figure grows by 45 each time: 315 for world 6, 360 for world 7.
    int need = w < 6 ? sGlobal::needkeynum[w < 0 ? 0 : w] : 270 + 45 * (w - 5);
    setText(guiB_, "Labelsumkey", std::to_string(need));
    if (auto* tip = find<engine::Widget>(guiB_, "tipbk")) tip->setVisible(false);
}

// Turns a window point into layout units, so the page area and the tap limits hold at every window
// size. In a 1920 x 1280 window, (960, 640) becomes (480, 320).
static engine::Vec2 layoutPoint(engine::Vec2 p) {
    return {p.x * 960 / sGlobal::screenx, p.y * 640 / sGlobal::screeny};
}

bool LevelScene::onTouchBegan(engine::Touch& touch) {
    engine::Vec2 p = layoutPoint(touch.location);
    downAt_ = p;
    downTime_ = clocktimeGetTime();
    // A new touch forgets the tap before it, so an old one cannot open a door at a later turn.
    tapped_ = false;
    tapInPages_ = false;
    if (p.x >= 155 && p.x <= 805 && p.y >= 70 && p.y <= 570 && doorEntry_ && !intro_) {
        dragging_ = true;
        tapInPages_ = true;
        // The page view gets the touch in window coordinates, not the converted point.
        if (pages_) pages_->handleTouchBegan(touch);
    }
    return true;
}

void LevelScene::onTouchMoved(engine::Touch& touch) {
    if (dragging_ && pages_) pages_->handleTouchMoved(touch);
}

void LevelScene::onTouchEnded(engine::Touch& touch) {
    engine::Vec2 p = layoutPoint(touch.location);
    // The tap must be decided before handleTouchEnded() below, since a turn raised by the page
    // view reads tapped_ in pageViewEvent().
    int held = engine::millisSince(downTime_, clocktimeGetTime());
    if (held <= kTapMs && std::abs(p.x - downAt_.x) <= kTapMove && std::abs(p.y - downAt_.y) <= kTapMove)
        tapped_ = true;
    if (dragging_) {
        dragging_ = false;
        if (pages_) pages_->handleTouchEnded(touch);
    }
}

void LevelScene::onTouchCancelled(engine::Touch& touch) {
    if (dragging_) {
        dragging_ = false;
        if (pages_) pages_->handleTouchCancelled(touch);
    }
    tapped_ = false;
}

void LevelScene::pageViewEvent(size_t page) {
    if (intro_) return;
    // A turn uses up the tap that led to it, also on the last page: a tap
    // on that door must not enter the next world an arrow turns to.
    const bool doorTap = tapped_ && tapInPages_;
    tapInPages_ = false;
    // 1.
    const int w = static_cast<int>(page);
    sGlobal::bigworldnum = w;
    updateKeyNum();
    // 2.
    char name[16];
    for (int i = 1; i <= kPages; ++i) {
        // The dots count from 1, so page 2 lights "circle3".
        std::snprintf(name, sizeof name, "circle%d", i);
        setPicture(guiB_, name, i == w + 1 ? "tovelworld_1/selcircle.png" : "tovelworld_1/nocircle..png");
    }
    // 3. The last page ("more worlds to come") is never entered.
    if (w >= 3) return;
    if (left_) {
        // On the first page the left arrow is dimmed and stands still, as there is nothing to its
        // left. Elsewhere the animation is started only if it is not already playing.
        left_->setOpacity(w == 0 ? 50 : 255);
        if (w == 0)
            guiB_->stopAnimation("leftani");
        else if (!guiB_->isAnimationPlaying("leftani"))
            guiB_->playAnimation("leftani");
    }
    if (right_) {
        right_->setOpacity(255);
        if (!guiB_->isAnimationPlaying("rightani")) guiB_->playAnimation("rightani");
    }
    // 4. A tap on the door.
    if (doorTap && doorEntry_) enterWorld(w);
}

void LevelScene::enterWorld(int world) {
    // Locks the screen first: during the fade no second door, arrow, shop or back press is
    // accepted. Nothing in this class unlocks it, since the scene is on its way out.
    doorEntry_ = false;
    playEffect("music/shijiemen2.mp3");
    engine::Panel* page = pages_ ? pages_->page(static_cast<size_t>(world)) : nullptr;
    engine::Node* door = page ? page->getChildByTag(kDoorTag + world) : nullptr;
    // Without a door there is no fade to wait for, so the level grid opens at once.
    if (!door) {
        actionOver(this, 1);
        return;
    }
    // The one-second fade ends in actionOver() with code 1, which opens the grid.
    door->runAction(engine::Sequence::create({
        engine::FadeOut::create(1),
        engine::CallWithCode::create([this](engine::Node* n, int code) { actionOver(n, code); }, 1),
    }));
}

void LevelScene::touchEvent(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    pressButton(sender->tag());
}

void LevelScene::pressButton(int tag) {
    if (intro_ || !doorEntry_) return;
    // The free coins play their own sound, and only when they pay.
    if (tag != kFreeCoins) playEffect("music/qitaanniu.mp3");
    const int current = pages_ ? static_cast<int>(pages_->currentPage()) : 0;
    switch (tag) {
    case kLeft:
        // Clamped while still an int: on page 0 the result would be -1, which as size_t is a huge
        // page number.
        if (pages_) pages_->scrollToPage(static_cast<size_t>(current - 1 < 0 ? 0 : current - 1));
        break;
    case kRight:
        if (pages_) pages_->scrollToPage(static_cast<size_t>(current + 1 > 3 ? 3 : current + 1));
        break;
    case kShop:
        ShopLayer::ShowShop(this);
        break;
    case kFreeCoins: {
        // Needed here as well because pressButton() is public and can be called without the
        // widget.
        if (sGlobal::getpretime != 0) return; // not ready: the button takes no touch
        playEffect("music/lingqu.mp3");
        sGlobal::money += 10;
        updatemoney();
        freeCoinsReady(false);
        // Any value but 0 starts the countdown in actionupdate() and blocks a second payout.
        sGlobal::getpretime = freeCoinStamp();
        showGain(this, 10, "moneyicon.png", 10);
        break;
    }
    default:
        break;
    }
}

void LevelScene::menuCallBackBack() {
    if (intro_ || !doorEntry_) return;
    // Set before the change of screens, so a second press or a door tap cannot start another one.
    doorEntry_ = false;
    playEffect("music/qitaanniu.mp3");
    runStartScene();
}

void LevelScene::actionupdate(float) {
    // 1.
    updateTimer();
    if (sGlobal::isresumemusic == 1) {
        sGlobal::isresumemusic = 0;
        ChangeScene(sGlobal::cursceneid);
    }
    // 2. The free coins' countdown.
    if (sGlobal::getpretime != 0) {
        int elapsed = engine::millisSince(sGlobal::getpretime, clocktimeGetTime());
        // A negative elapsed time counts as a finished wait, so a clock that jumps cannot lock the
        // button for long. After 61500 ms, 118500 remain and the text reads "00:01:58".
        int remaining = elapsed >= kFreeCoinWaitMs || elapsed < 0 ? 0 : kFreeCoinWaitMs - elapsed;
        char text[16];
        std::snprintf(text, sizeof text, "00:%02d:%02d", (remaining / 60000) % 60, (remaining / 1000) % 60);
        setText(guiB_, "stime", text);
        if (remaining == 0) {
            freeCoinsReady(true);
            sGlobal::getpretime = 0;
        }
    }
    // 3. The doors' waves.
    char frame[16];
    std::snprintf(frame, sizeof frame, "wave%d.png", wave_);
    // Only doors with a world behind them move: with 45 levels pages 0 to 2 get waves and page 3
    // keeps its still picture.
    for (int i = 0; i < worldCount() && i < kPages && pages_; ++i) {
        engine::Panel* page = pages_->page(static_cast<size_t>(i));
        if (auto* door = dynamic_cast<engine::ImageView*>(page ? page->getChildByTag(kDoorTag + i) : nullptr))
            door->setPicture(frame);
    }
    // Frames run from 1 to 8 and start over, one per tick, so a full wave takes about 0.8 s.
    wave_ = wave_ >= 8 ? 1 : wave_ + 1;
    // 4.
    setText(guiB_, "money", std::to_string(sGlobal::money));
}

void LevelScene::actionOver(engine::Node* node, int type) {
    // Code 4 just removes the node and code 1 leaves for the level grid; other codes do nothing.
    if (type == 4) {
        if (node) node->removeFromParent(true);
        return;
    }
    if (type != 1) return;
    engine::audio().stopAllEffects();
    if (guiA_) guiA_->unscheduleUpdate();
    if (guiB_) guiB_->unscheduleUpdate();
    openLevelGrid();
}

void LevelScene::MenuClick(int tag) {
    if (tag != 3 || !intro_) return;
    intro_->removeFromParent(true);
    // A null intro_ is what releases the buttons, the drags and the page turns again.
    intro_ = nullptr;
}

void openWorldSelection() {
    engine::RefPtr<engine::Scene> worlds = LevelScene::scene();
    engine::Director& d = engine::director();
    // A fade needs a scene to fade from, so the very first scene is started directly.
    if (!d.runningScene())
        d.runWithScene(worlds);
    else
        d.replaceScene(engine::FadeTransition::create(0.7f, worlds));
}

// Null also for a page outside 0 to 3 and before the page view exists, so callers can pass a
// number unchecked.
engine::Node* LevelScene::door(int page) const {
    engine::Panel* p = pages_ && page >= 0 && page < kPages ? pages_->page(static_cast<size_t>(page)) : nullptr;
    return p ? p->getChildByTag(kDoorTag + page) : nullptr;
}

void LevelScene::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("guiA_", guiA_);
    a.field("guiB_", guiB_);
    a.field("pages_", pages_);
    a.field("left_", left_);
    a.field("right_", right_);
    a.field("intro_", intro_);
    a.field("wave_", wave_);
    a.field("dragging_", dragging_);
    a.field("tapped_", tapped_);
    a.field("doorEntry_", doorEntry_);
    a.field("tapInPages_", tapInPages_);
    a.field("downAt_", downAt_);
    a.field("downTime_", downTime_);
}
