// The level grid: buttons from the level table, entry through stamina and
// the pre-level shop, back to the world selection.
#include "game/frontend/second_scene.h"

#include <cstdio>

#include "engine/actions/animate.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/assets/animation_cache.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/gui/atlas_label.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/scene/sprite.h"
#include "game/frontend/level_scene.h"
#include "game/frontend/shop_layer.h"
#include "game/frontend/shop_scene.h"
#include "game/level/level_start.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/stamina.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"
#include "game/store/database.h"
#include "game/store/schema.h"
#include "game/store/write_path.h"

namespace {

const char* const kLayout = "tovellevel_1/tovellevel_1.json";
// Matches the tool id of the revive row in the shop's goods table; runCellAnimation does nothing
// for an id that the table lacks.
constexpr int kReviveTool = 11;
constexpr int kDrainMs = 2000;

// Adds a picture child centred on (x, y) of the button's box centre.
engine::ImageView* addOnButton(engine::Widget* button, const char* picture, float dx, float dy, int tag = -1) {
    auto image = engine::ImageView::create(picture);
    engine::Size s = button->contentSize();
    image->setPosition(s.width / 2 + dx, s.height / 2 + dy);
    image->setTag(tag);
    button->addChild(image, 1);
    // The button owns the picture from here on, so the returned pointer is valid only while the
    // picture stays attached.
    return image.get();
}

} // namespace

engine::RefPtr<engine::Scene> SecondScene::scene() {
    auto layer = create();
    if (!layer) return nullptr;
    auto s = engine::Scene::create();
    s->addChild(layer);
    return s;
}

engine::RefPtr<SecondScene> SecondScene::create() {
    auto layer = engine::make<SecondScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

SecondScene::SecondScene() = default;

bool SecondScene::init() {
    // 1.
    sGlobal::isPGame = false;
    // ShopLayer::init reads isRepeat and isSecode to decide whether it sells only the revive. A
    // flag left over from an earlier shop would restrict the next one opened from this grid.
    sGlobal::isRepeat = false;
    sGlobal::isSecode = false;
    frame_ = 0;
    ChangeScene(3);
    // 2.
    auto gui = engine::GuiLayer::create();
    gui_ = gui.get();
    // Lower values are asked first. The shop's GUI at -229 and the shop itself at -178 both come
    // before the grid, so an open shop keeps touches away from the level buttons.
    gui_->setTouchPriority(-131);
    addChild(gui);
    if (gui_->addLayout(kLayout)) {
        // 3.
        char name[32];
        // bigworldnum counts from 0, so world 0 shows worldicon1.png.
        std::snprintf(name, sizeof name, "worldicon%d.png", sGlobal::bigworldnum + 1);
        if (auto* icon = engine::findWidgetIn(gui_, "worldicon"))
            if (auto* image = dynamic_cast<engine::ImageView*>(icon)) image->setPicture(name);
        // 4.
        if (engine::Widget* back = engine::findWidgetIn(gui_, "back")) {
            back->setTouchEnabled(true);
            back->setTouchListener([this](engine::Widget*, engine::TouchEventType type) {
                if (type == engine::TouchEventType::Ended) menuCallBackBack();
            });
        }
        fillButtons();
    }
    // 7.
    schedule("actionupdate", [this](float dt) { actionupdate(dt); }, 0.1f);
    // 8. Laid out for 960 x 640.
    setScale(sGlobal::screenx / 960, sGlobal::screeny / 640);
    return true;
}

// Works in three passes whose order matters: the first makes the fifteen buttons touchable and
// hides them behind smoke, the second dims those without a row, the third decorates the rest or
// locks them. The later passes switch off touches that the first one switched on.
void SecondScene::fillButtons() {
    // Either animation may be missing from the cache. Its step is then left out, and the button
    // still appears and the puff is still removed.
    engine::RefPtr<engine::Animation> smoke = engine::animations().get("smoke");
    engine::RefPtr<engine::Animation> smoke1 = engine::animations().get("smoke1");
    // 5. Every button appears out of a puff of smoke.
    for (int i = 1; i <= 15; ++i) {
        engine::Widget* button = engine::findWidgetIn(gui_, std::to_string(i));
        if (!button) continue;
        // Widget names run from 1 to 15 but tags from 0 to 14, the range menuCallBackEnter
        // accepts.
        button->setTag(i - 1);
        button->setTouchEnabled(true);
        button->setTouchListener([this](engine::Widget* sender, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) menuCallBackEnter(sender->tag());
        });
        button->setVisible(false);
        // The puff is a child of the grid, not of the button, so it can be removed on its own once
        // the smoke is over.
        auto puff = engine::Sprite::createFromFrameName("smoke0.png");
        puff->setPosition(button->position());
        addChild(puff, 10);
        std::vector<engine::RefPtr<engine::Action>> steps;
        if (smoke) steps.push_back(engine::Animate::create(smoke.get()));
        // The fade-in starts together with the second smoke animation, so the button emerges while
        // the smoke clears. The lambda holds a plain pointer: the button has to stay in the layout
        // until the puff is done.
        auto show = engine::CallWithCode::create([this, button](engine::Node* n, int) { actionOver(n, button); });
        if (smoke1)
            steps.push_back(engine::Spawn::create({engine::Animate::create(smoke1.get()), show}));
        else
            steps.push_back(show);
        // A null button tells actionOver to remove the puff. This has to be the last step, since
        // the removal also ends the puff's actions.
        steps.push_back(engine::CallWithCode::create([this](engine::Node* n, int) { actionOver(n, nullptr); }));
        puff->runAction(engine::Sequence::create(steps));
    }
    // 6. The rows of this world: levels 15w + 1 .. 15w + 15.
    char sql[96];
    // Both bounds are exclusive: for bigworldnum 1 the query asks for level>15 and level<31, which
    // is levels 16 to 30.
    std::snprintf(sql, sizeof sql, "select * from tovellevel where level>%d and level<%d", 15 * sGlobal::bigworldnum,
                  15 * sGlobal::bigworldnum + 16);
    // The rows as the statements already requested leave them (the level
    // just won opened the next one): reads must not overtake those writes.
    drain_sql(kDrainMs);
    SqlRows rows = sql_select(sql);
    // A button without a row has no level behind it (a pack that is still
    // growing): dim, and it takes no touch.
    std::vector<bool> hasRow(16, false);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        int level = 0;
        // Maps a level to its button number: 16 gives 1, 29 gives 14, and 30 has remainder 0 and
        // so gives 15. Slot 0 of hasRow stays unused so that the index equals the button's name.
        if (rows.intAt(r, kLevelNumber, level)) hasRow[static_cast<size_t>(level % 15 == 0 ? 15 : level % 15)] = true;
    }
    for (int i = 1; i <= 15; ++i)
        if (engine::Widget* button = engine::findWidgetIn(gui_, std::to_string(i)); button && !hasRow[i]) {
            button->setBright(false);
            button->setTouchEnabled(false);
        }
    // Both modes share the same rows and buttons; only the lock column and the key column differ.
    const bool challenge = sGlobal::gamemode == 1;
    const size_t lockColumn = challenge ? kLevelIsModeLock : kLevelIsLock;
    const size_t keyColumn = challenge ? kLevelModeKeyNum : kLevelKeyNum;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        const int n = static_cast<int>(r) + 1;
        int level = 0;
        if (!rows.intAt(r, kLevelNumber, level)) continue;
        int position = level % 15 == 0 ? 15 : level % 15;
        engine::Widget* button = engine::findWidgetIn(gui_, std::to_string(position));
        if (!button) continue;
        int lock = 0, keys = 0;
        rows.intAt(r, lockColumn, lock);
        rows.intAt(r, keyColumn, keys);
        // Turning the touch off is what keeps a locked level shut on this screen:
        // menuCallBackEnter doesn't look at the lock column itself.
        if (lock != 0) {
            addOnButton(button, "tovellevel_1/lock.png", 0, 0);
            button->setBright(false);
            button->setTouchEnabled(false);
            // The tag lets actionupdate find this picture and swap its frame. Open buttons get no
            // such child, so the shimmer passes them by.
            addOnButton(button, "lockeffect/0.png", 0, 0, n + kShimmerTag);
            continue;
        }
        addOnButton(button, "tovellevel_1/keybk.png", 0, -20);
        auto number = engine::AtlasLabel::create(std::to_string(n), "tovelworld_1/GUI/labelatlasimg.png", 24, 32, '0');
        engine::Size s = button->contentSize();
        number->setPosition(s.width / 2, s.height / 2 + 10);
        // Order 2 puts the number above the key pictures, which addOnButton adds at order 1.
        button->addChild(number, 2);
        // Keys fill from the left at x offsets -25, 0 and 25, so two keys take the left and middle
        // places.
        for (int k = 0; k < keys; ++k) addOnButton(button, "tovellevel_1/key.png", -25.0f + 25.0f * k, -20);
    }
}

// Serves both callbacks of a puff. The call with a button returns before the removal, because the
// puff still has its second animation to play; the later call without one takes the puff away.
void SecondScene::actionOver(engine::Node* node, engine::Widget* button) {
    if (button) {
        button->setVisible(true);
        // Opacity goes to 0 before the fade starts, otherwise the button would show at full
        // strength for a moment.
        button->setOpacity(0);
        button->runAction(engine::FadeIn::create(0.5f));
        return;
    }
    if (node) node->removeFromParent(true);
}

void SecondScene::actionupdate(float) {
    updateTimer();
    // A shop closed over the grid hands the music back.
    if (sGlobal::isresumemusic == 1) {
        // ShopLayer::touchEvent sets the flag when the player closes a shop, and this tick picks
        // it up within about 0.1 s. Clearing it first makes the switch happen once per close.
        sGlobal::isresumemusic = 0;
        ChangeScene(sGlobal::cursceneid);
    }
    char picture[32];
    std::snprintf(picture, sizeof picture, "lockeffect/%d.png", frame_);
    for (int i = 1; i <= 15 && gui_; ++i) {
        engine::Widget* button = engine::findWidgetIn(gui_, std::to_string(i));
        if (!button) continue;
        if (auto* shimmer = dynamic_cast<engine::ImageView*>(button->getChildByTag(i + kShimmerTag)))
            shimmer->setPicture(picture);
    }
    // Frames run 0 to 19, so at one step per 0.1 s the shimmer repeats every 2 s. The counter is
    // shared, which keeps the locked buttons in step.
    frame_ = frame_ >= 19 ? 0 : frame_ + 1;
}

void SecondScene::menuCallBackBack() {
    if (leaving_) return;
    // Set once and not cleared again in this class: while the world selection is opening, a second
    // tap on back or a tap on a level does nothing.
    leaving_ = true;
    playEffect("music/qitaanniu.mp3");
    openWorldSelection();
}

// The checks come before anything is spent: a bad tag, a shop already open or a level that can't
// start returns with stamina and the chosen level untouched.
void SecondScene::menuCallBackEnter(int tag) {
    if (leaving_ || tag < 0 || tag > 14) return;
    // A pre-level shop (or the shop at the revive tool) is already up.
    for (const auto& child : children())
        if (dynamic_cast<ShopScene*>(child.get()) || dynamic_cast<ShopLayer*>(child.get())) return;
    playEffect("music/qitaanniu.mp3");
    // Tag 6 in world 2 gives 6 + 30 + 1 = level 37.
    const int level = tag + 15 * sGlobal::bigworldnum + 1;
    // A level whose map is not in the pack cannot be played: it costs nothing.
    if (!canStartLevel(level)) {
        engine::log::warn("level grid: level %d is not in the asset pack", level);
        return;
    }
    // startLevelScene takes no argument, so the choice is handed over through these globals. They
    // have to be set before the stamina check, because the revive shop opened below can start the
    // level by itself.
    sGlobal::smallnum = tag;
    sGlobal::level = level;
    // 2.
    if (spendStamina() == StaminaSpend::Empty) {
        // Must be set before ShowShop, since the shop reads the flag once, while it is being
        // built, to become the revive-only shop.
        sGlobal::isSecode = true;
        if (ShopLayer* shop = ShopLayer::ShowShop(this)) {
            shop->runCellAnimation(kReviveTool);
            shop->showTip();
        }
        return;
    }
    // 3.
    addChild(ShopScene::create(), 50);
    // 4.
    if (sGlobal::isfirstlead) showFirstLead();
}

void SecondScene::showFirstLead() {
    ShopScene* shop = ShopScene::gthis;
    // gthis is null when no pre-level shop is alive; the lead is then skipped.
    if (shop) shop->showFirstLead(this);
}

// With no scene running there is nothing to fade from, so the grid is run directly; otherwise it
// replaces the current scene through a 0.7 s fade.
void openLevelGrid() {
    engine::RefPtr<engine::Scene> grid = SecondScene::scene();
    engine::Director& d = engine::director();
    if (!d.runningScene())
        d.runWithScene(grid);
    else
        d.replaceScene(engine::FadeTransition::create(0.7f, grid));
}

void SecondScene::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("gui_", gui_);
    a.field("frame_", frame_);
    a.field("leaving_", leaving_);
}
