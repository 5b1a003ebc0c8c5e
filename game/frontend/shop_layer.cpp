// The shop: goods, purchases, the list and its slider, the modal messages,
// and the revive-only shop that starts or restarts a level.
#include "game/frontend/shop_layer.h"

#include <cstdio>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/scene/armature_node.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_label.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/frontend/gain_display.h"
#include "game/level/game_scene.h"
#include "game/level/level_start.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/pause_layer.h"
#include "game/overlays/stamina.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"
#include "game/store/writers.h"

namespace {

const char* const kLayout = "tovelshop_1/tovelshop_1.ExportJson";
constexpr int kReviveTool = 11;
// Marks the pulse action so that runCellAnimation can stop a running one before it starts another.
constexpr int kPulseTag = 77;

// Ties a buy button to what it sells. The tag is what a touched widget reports, the tool is the id
// used for stock and tool bar, and the two differ: the hammer has tag 4 but tool 1.
struct Goods {
    const char* button;
    // Starts at 4 so that it can't clash with kClose (0) and kToolTab (1), which are tags in the
    // same layout.
    int tag;
    // Also the index into sGlobal::buytoolnumber.
    int tool;
    int price;
    const char* gain;   // the gain's picture
    const char* cell;   // the tool's picture in the list
    float listOffset;   // how far the list moves to show it
};

// Neither tags nor tool ids are continuous (there is no tag 9 and no tool 6 or 7), and the rows
// aren't sorted by tool. Rows are therefore found by search, not by index.
constexpr Goods kGoods[] = {
    {"hammerbt", 4, 1, 100, "toolhammer.png", "ImageView_129", 80},
    {"spellbt", 5, 2, 300, "toolspellbook.png", "ImageView_130", 230},
    {"dizzinessbt", 6, 3, 200, "tooldizziness.png", "ImageView_134", 80},
    {"ruinbt", 7, 5, 2000, "toolruin.png", "ImageView_137", 530},
    {"frozenbt", 8, 4, 1000, "toolfrozen.png", "ImageView_135", 530},
    {"shoebt", 10, 8, 300, "toolshoe.png", "ImageView_140", 230},
    {"hidebt", 11, 9, 500, "toolhide.png", "ImageView_132", 380},
    {"adsorbbt", 12, 10, 1000, "tooladsorb.png", "ImageView_136", 530},
    {"revivebt", 13, 11, 800, "toolrevive.png", "ImageView_141", 380},
};

// Null for a tag that sells nothing, which buy treats as a request to ignore.
const Goods* goodsByTag(int tag) {
    for (const Goods& g : kGoods)
        if (g.tag == tag) return &g;
    return nullptr;
}

const Goods* goodsByTool(int tool) {
    for (const Goods& g : kGoods)
        if (g.tool == tool) return &g;
    return nullptr;
}

// Scales to `to` and back to 1 without end; pulse(1.2, 0.5) takes 1 s per beat. It runs until it
// is stopped by its tag or its node goes away.
engine::RefPtr<engine::Action> pulse(float to, float seconds) {
    auto a = engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(seconds, to), engine::ScaleTo::create(seconds, 1)}));
    a->setTag(kPulseTag);
    return a;
}

// A label of `text` that waits 1 s, rises 50 px while fading out over 1 s,
// then calls `done` with itself.
void riseAndFade(engine::Node* parent, const std::string& text, float size, int z,
                 std::function<void(engine::Node*)> done) {
    auto label = engine::Label::create(text, "", size);
    label->setPosition(480, 320);
    parent->addChild(label, z);
    label->runAction(engine::Sequence::create({
        engine::Delay::create(1),
        engine::Spawn::create({engine::MoveBy::create(1, {0, 50}), engine::FadeOut::create(1)}),
        engine::CallWithCode::create([done](engine::Node* n, int) { done(n); }, 0),
    }));
}

} // namespace

// The caller has to set isSecode or isRepeat beforehand, because init reads them. init also runs
// before addChild, so the widgets exist when the shop enters the scene. The parent owns the shop;
// the returned pointer is only borrowed.
ShopLayer* ShopLayer::ShowShop(engine::Node* parent) {
    if (!parent) return nullptr;
    auto shop = engine::make<ShopLayer>();
    if (!shop->init(parent)) return nullptr;
    parent->addChild(shop, 100);
    // Over a level the level freezes, unless the pause overlay holds it
    // frozen already (its own close thaws it).
    if (auto* level = dynamic_cast<GameScene*>(parent)) {
        bool paused = false;
        for (const auto& child : level->children())
            if (dynamic_cast<PauseLayer*>(child.get())) paused = true;
        // The result is kept for the way out: ContinueGame thaws the level with it, while buying
        // the revive drops it because a new level starts.
        if (!paused) shop->freeze_ = freezeLevel(level, shop.get());
        playEffect("music/qitaanniu.mp3");
    } else {
        // ContinueGame makes the matching scheduleUpdate call. For ShopScene that pair is what
        // holds the level back until the player presses start.
        parent->unscheduleUpdate();
    }
    return shop.get();
}

ShopLayer::ShopLayer() = default;

bool ShopLayer::init(engine::Node* parent) {
    parent_ = parent;
    // Copied once at opening, so a later change of the globals doesn't alter what an open shop
    // sells.
    reviveOnly_ = sGlobal::isSecode || sGlobal::isRepeat;
    restart_ = sGlobal::isRepeat;
    // 1.
    setContentSize({960, 640});
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    addBackdrop(this, {0, 0, 0, 150});
    // 2.
    if (sGlobal::cursceneid == 1) {
        auto bk = engine::Sprite::create("tovelworld_1/worldbk.png");
        bk->setPosition(480, 320);
        addChild(bk);
    }
    // The shop's butterfly (the armature the start screen loads) flutters in
    // the free space right of the goods, over the GUI layer.
    auto butterfly = engine::ArmatureNode::create("tovelshop_1/tovelbutterfly.ExportJson");
    butterfly->setPosition(715, 300);
    butterfly->play("fly");
    addChild(butterfly, 4);
    // 3.
    auto gui = engine::GuiLayer::create();
    gui_ = gui.get();
    // The GUI has to come before the shop's own -178: the shop claims every touch it is offered,
    // and the buttons would get none if it were asked first.
    gui_->setTouchPriority(-229);
    addChild(gui, 3);
    auto arrow = engine::Sprite::create("tovelshop_1/arrow.png");
    arrow_ = arrow.get();
    arrow_->setPosition(865, 353);
    arrow_->setVisible(false);
    arrow_->runAction(pulse(0.5f, 0.7f));
    gui_->addChild(arrow, 100);
    if (gui_->addLayout(kLayout)) {
        // Either pointer stays null when the layout lacks the widget or has another type under
        // that name, so later uses check them.
        list_ = dynamic_cast<engine::ScrollView*>(engine::findWidgetIn(gui_, "scrolltool"));
        slider_ = dynamic_cast<engine::Slider*>(engine::findWidgetIn(gui_, "scrollslider"));
        if (slider_) slider_->setChangeListener([this](engine::Slider*, int percent) { SliderChange(percent); });
        for (const char* hot : {"hot1", "hot2", "hot1_0", "hot2_0"})
            if (engine::Widget* w = engine::findWidgetIn(gui_, hot)) w->runAction(pulse(1.2f, 0.5f));
        // Gives a widget its tag and one of two handlers: BuyGoods for the goods, touchEvent for
        // closing and the tool tab.
        auto listen = [this](engine::Widget* w, int tag, bool goods) {
            w->setTag(tag);
            w->setTouchEnabled(true);
            if (goods)
                w->setTouchListener([this](engine::Widget* s, engine::TouchEventType t) { BuyGoods(s, t); });
            else
                w->setTouchListener([this](engine::Widget* s, engine::TouchEventType t) { touchEvent(s, t); });
        };
        // The start button shares kClose with "back", so both end in ContinueGame; what happens
        // next depends on the layer under the shop. It stays hidden until showStartButton swaps
        // the two.
        if (engine::Widget* w = engine::findWidgetIn(gui_, "startbt")) {
            listen(w, kClose, false);
            w->setVisible(false);
        }
        if (engine::Widget* w = engine::findWidgetIn(gui_, "back")) listen(w, kClose, false);
        if (engine::Widget* w = engine::findWidgetIn(gui_, "toolbt")) listen(w, kToolTab, false);
        for (const Goods& g : kGoods)
            if (engine::Widget* w = engine::findWidgetIn(gui_, g.button)) listen(w, g.tag, true);
    }
    // 4.
    showtoolormoney(1);
    ChangeScene(5);
    return true;
}

void ShopLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(-178);
    // Together with onTouchBegan returning true, this stops touches that miss the GUI from
    // reaching the layer below.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // onBackKey is empty here, so the back key doesn't close the shop.
    setKeypadEnabled(true);
    scheduleUpdate();
}

void ShopLayer::update(float) {
    if (!gui_) return;
    // The label is refreshed from sGlobal::money every frame, so a purchase only has to change the
    // number.
    if (auto* money = dynamic_cast<engine::TextLabel*>(engine::findWidgetIn(gui_, "showmoney")))
        money->setText(std::to_string(sGlobal::money));
}

// Kinds other than 1 are ignored. The list's top, slider position 0 and lastPercent_ 0 belong
// together, because SliderChange moves the list by differences.
void ShopLayer::showtoolormoney(int kind) {
    if (kind != 1) return;
    sGlobal::selshoptype = 1;
    if (list_) {
        contentHeight_ = list_->innerContainerSize().height;
        viewHeight_ = list_->contentSize().height;
        list_->jumpToTop();
        list_->setEnabled(true);
        list_->setVisible(true);
    }
    if (auto* tab = dynamic_cast<engine::Button*>(gui_ ? engine::findWidgetIn(gui_, "toolbt") : nullptr))
        tab->setPictures("toolbt2.png", "toolbt2.png", "toolbt2.png");
    if (arrow_) arrow_->setVisible(true);
    if (slider_) slider_->setPercent(0);
    lastPercent_ = 0;
}

// Moves the list by the change since the last call. With content 1000 high, a view of 400 and the
// slider going from 20 to 35, the step is 600 * 15 / 100 = 90; a falling percentage moves it back.
void ShopLayer::SliderChange(int percent) {
    int d = percent - lastPercent_;
    lastPercent_ = percent;
    // Nothing scrolls when the content fits the view. lastPercent_ has been updated by then, so
    // the skipped step isn't added to a later one.
    if (!list_ || contentHeight_ - viewHeight_ <= 0) return;
    // The content moves up (towards its bottom) as the slider goes on.
    list_->moveContentBy({0, (contentHeight_ - viewHeight_) * static_cast<float>(d) / 100.0f});
}

void ShopLayer::touchEvent(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    playEffect("music/qitaanniu.mp3");
    if (sender->tag() == kClose) {
        ContinueGame();
        // ContinueGame may have released the last reference to the shop, so only global state may
        // be touched after it.
        sGlobal::isresumemusic = 1;
    } else if (sender->tag() == kToolTab) {
        showtoolormoney(1);
    }
}

void ShopLayer::BuyGoods(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    buy(sender->tag());
}

// Buttons and the tutorial both come through here. The refusals (unknown tag, closed shop, goods
// not on sale, too little money) return before stock or money changes.
void ShopLayer::buy(int tag) {
    const Goods* g = goodsByTag(tag);
    if (!g || closed_) return;
    // 1.
    playEffect("music/qitaanniu.mp3");
    // 2. Without stamina only the revive is on sale.
    if (reviveOnly_ && g->tool != kReviveTool) return;
    // 3.
    if (sGlobal::money < g->price) {
        showlack();
        return;
    }
    // 4.
    sGlobal::buytoolnumber[g->tool] += 1;
    updatetool(g->tool);
    // The revive-only shop skips the tool bar because its purchase is used up a few lines below.
    if (sGlobal::cursceneid == 4 && GameScene::pGame && !reviveOnly_) GameScene::AddTool(g->tool);
    // 6. Paid for before a level (re)starts and this shop goes with it.
    sGlobal::money -= g->price;
    updatemoney();
    // 5. The revive bought without stamina is used at once.
    if (g->tool == kReviveTool && reviveOnly_) {
        // Releasing the level or changing the scene can drop the parent that owns this shop while
        // buy is still running; this reference keeps it alive until the return.
        engine::RefPtr<ShopLayer> keep(this);
        const bool restart = restart_;
        if (restart) {
            sGlobal::revivenum += 1;
            updateachievement("revive", sGlobal::revivenum);
        }
        // Takes back the unit added above: a stock of 2 goes to 3 and returns to 2, with the price
        // paid.
        sGlobal::buytoolnumber[kReviveTool] -= 1;
        setStamina(4);
        // The stock as it is now: bought and used.
        updatealltool();
        // From here on ContinueGame and further purchases return at once, so the shop can't also
        // resume the layer it is leaving.
        closed_ = true;
        if (gui_) gui_->unscheduleUpdate();
        // Dropped, not thawed as in ContinueGame, because the level underneath isn't going to be
        // resumed.
        dropFreeze(freeze_);
        if (restart) {
            if (auto* level = dynamic_cast<GameScene*>(parent_)) level->ReleaseAll();
        }
        if (!startLevelScene()) engine::log::warn("shop: level %d could not be started", sGlobal::level);
        return;
    }
    showGain(this, 1, g->gain, 10);
}

void ShopLayer::showlack() {
    // lack_ doubles as the guard: while the message is up, another call adds no second one.
    if (lack_) return;
    auto mask = MaskLayer::create({0, 0, 0, 150});
    lack_ = mask.get();
    // Lower than the GUI's -229 and the shop's -178, so the mask swallows touches first and the
    // buttons are dead until the message is gone.
    mask->setTouchPriority(-328);
    mask->setSwallowsTouches(true);
    mask->setTouchEnabled(true);
    addChild(mask, 20);
    riseAndFade(lack_, sGlobal::tip5, 32, 1, [this](engine::Node* n) { actionOver(n, 3); });
}

// Unlike showlack this adds no mask, so the player can buy while the tip is fading.
void ShopLayer::showTip() {
    riseAndFade(this, sGlobal::tip101, 35, 100, [this](engine::Node* n) { actionOver(n, 1); });
}

void ShopLayer::actionOver(engine::Node* node, int type) {
    if (type == 1 && node) node->removeFromParent(true);
    if (type == 3 && lack_) {
        // The label is a child of the mask and its own action is making this call. Without the
        // extra reference, removing the mask could destroy the label in the middle of its
        // callback.
        engine::RefPtr<engine::Node> keep(node);
        lack_->removeFromParent(true);
        lack_ = nullptr;
    }
}

void ShopLayer::runCellAnimation(int toolId) {
    const Goods* g = goodsByTool(toolId);
    if (!g) return;
    // Brings the list back to the top first, since listOffset is measured from there.
    showtoolormoney(1);
    if (!gui_) return;
    for (const char* name : {g->cell, g->button})
        if (engine::Widget* w = engine::findWidgetIn(gui_, name)) {
            // Without this a repeated call would leave two scale actions working against each
            // other on one widget.
            w->stopActionByTag(kPulseTag);
            w->runAction(pulse(1.2f, 0.5f));
        }
    if (list_) list_->moveContentBy({0, g->listOffset});
}

void ShopLayer::showStartButton() {
    if (!gui_) return;
    if (engine::Widget* start = engine::findWidgetIn(gui_, "startbt")) {
        start->setVisible(true);
        // Fades between full and 100 of 255, one cycle every 2 s.
        start->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(1, 100), engine::FadeTo::create(1, 255)})));
    }
    if (engine::Widget* back = engine::findWidgetIn(gui_, "back")) {
        // With "back" gone and the back key ignored, start is the button that leaves the pre-level
        // shop.
        back->setVisible(false);
        back->setTouchEnabled(false);
    }
}

void ShopLayer::ContinueGame() {
    // A second call does nothing, so the layer below is resumed only once.
    if (closed_) return;
    closed_ = true;
    // removeFromParent may release the last outside reference, yet freeze_ is still needed
    // afterwards.
    engine::RefPtr<ShopLayer> keep(this);
    if (gui_) gui_->unscheduleUpdate();
    unscheduleUpdate();
    engine::Node* parent = parent_;
    if (reviveOnly_) {
        sGlobal::isSecode = false;
        sGlobal::isRepeat = false;
    }
    removeFromParent(true);
    // A level is thawed; another layer gets its per-frame update back. When that layer is
    // ShopScene, its next update starts the level.
    if (auto* level = dynamic_cast<GameScene*>(parent))
        thawLevel(level, freeze_);
    else if (parent)
        parent->scheduleUpdate();
}

// ---- the shop opened from a level -------------------------------------------------
void showShopOverlay(GameScene* scene, int highlightTool) {
    ShopLayer* shop = ShopLayer::ShowShop(scene);
    if (shop && highlightTool > 0) shop->runCellAnimation(highlightTool);
}

namespace {

// The open shop over the level, or null.
ShopLayer* shopOver(GameScene* scene) {
    if (!scene) return nullptr;
    // Closed shops are skipped because a shop that sold the revive sets closed_ while it is still
    // a child of the level.
    for (const auto& child : scene->children())
        if (auto* shop = dynamic_cast<ShopLayer*>(child.get()); shop && !shop->isClosed()) return shop;
    return nullptr;
}

} // namespace

void buyShopHighlight(GameScene* scene) {
    if (ShopLayer* shop = shopOver(scene))
        shop->buy(4);
    else
        engine::log::warn("shop: a tutorial step buys in a shop that is not open");
}

void closeShopOverlay(GameScene* scene) {
    if (ShopLayer* shop = shopOver(scene)) {
        // Undoes an earlier lock by the caller. It has to come first, because shopOver no longer
        // finds the shop once it is closed.
        setShopOverlayTouchable(scene, true);
        shop->ContinueGame();
    }
}

void setShopOverlayTouchable(GameScene* scene, bool touchable) {
    ShopLayer* shop = shopOver(scene);
    if (!shop) return;
    // The shop layer and its GUI layer listen for touches separately, so both have to be switched.
    shop->setTouchEnabled(touchable);
    if (shop->gui()) shop->gui()->setTouchEnabled(touchable);
}

// Sets no flag itself: whether the shop sells only the revive depends on isSecode and isRepeat as
// the caller left them.
void openShopAtRevive(GameScene* scene) {
    if (ShopLayer* shop = ShopLayer::ShowShop(scene)) {
        shop->runCellAnimation(kReviveTool);
        shop->showTip();
    }
}

void ShopLayer::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("parent_", parent_);
    a.field("gui_", gui_);
    a.field("list_", list_);
    a.field("slider_", slider_);
    a.field("arrow_", arrow_);
    a.field("lack_", lack_);
    a.field("contentHeight_", contentHeight_);
    a.field("viewHeight_", viewHeight_);
    a.field("lastPercent_", lastPercent_);
    a.field("freeze_", freeze_);
    a.field("closed_", closed_);
    a.field("reviveOnly_", reviveOnly_);
    a.field("restart_", restart_);
}
