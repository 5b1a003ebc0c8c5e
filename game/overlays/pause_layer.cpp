// The pause overlay: opening freezes the level (actions, update, entity
// sounds); "continue" and "help" thaw it, "info" and "back" leave it for the
// level grid or a new play of the same level.
#include "game/overlays/pause_layer.h"

#include "engine/core/state_archive.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/scroll_view.h"
#include "engine/services/audio.h"
#include "game/level/game_scene.h"
#include "game/level/level_start.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/game_tip.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/stamina.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"

namespace {

const char* const kLayout = "tovelpause_1/tovelpause_1.json";
const char* const kMusicOff = "tovelpause_1/4.png";
const char* const kMusicOn = "tovelpause_1/9.png";

// One picture serves all three button states, so a press does not change the look. A null widget
// or one that is no Button is ignored.
void showSoundPicture(engine::Widget* w, const char* picture) {
    if (auto* b = dynamic_cast<engine::Button*>(w)) b->setPictures(picture, picture, picture);
}

} // namespace

PauseLayer* PauseLayer::ShowPause(GameScene* scene) {
    // A level already decided cannot be paused, and the loop below refuses a second pause overlay,
    // which would freeze the scene twice.
    if (!scene || scene->decided() != 0) return nullptr;
    for (const auto& child : scene->children())
        if (dynamic_cast<PauseLayer*>(child.get())) return nullptr;
    auto overlay = engine::make<PauseLayer>();
    if (!overlay->init(scene)) return nullptr;
    // 2-3. Shown and the level frozen under it.
    scene->addChild(overlay, 100);
    // The overlay is already a child of the scene here, so it is passed as the subtree to skip;
    // otherwise its own running actions would be paused too.
    overlay->freeze_ = freezeLevel(scene, overlay.get());
    // 4.
    playEffect("music/qitaanniu.mp3");
    return overlay.get();
}

PauseLayer::PauseLayer() = default;

bool PauseLayer::init(GameScene* scene) {
    scene_ = scene;
    setContentSize({960, 640});
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    addBackdrop(this, {0, 0, 0, 100});
    auto gui = engine::GuiLayer::create();
    gui_ = gui.get();
    gui_->setTouchPriority(-131);
    addChild(gui);
    // If the layout does not load, init still succeeds: the widget pointers are not set here and
    // no button gets a listener.
    if (gui_->addLayout(kLayout)) {
        paper_ = gui_->widget("apause");
        roller_ = gui_->widget("rouleau");
        head_ = gui_->widget("scrollhead_0");
        if (roller_) roller_->setVisible(false);
        if (head_) head_->setVisible(false);
        const struct {
            const char* name;
            int tag;
        } buttons[] = {{"sound", kSound}, {"help", kHelp}, {"info", kInfo}, {"back", kBack}, {"continue", kContinue}};
        for (const auto& b : buttons) {
            engine::Widget* w = gui_->widget(b.name);
            if (!w) continue;
            // The tag is what touchEvent hands to pressButton, so it ties the layout's widget name
            // to a case of the switch there.
            w->setTag(b.tag);
            w->setTouchEnabled(true);
            w->setTouchListener([this](engine::Widget* sender, engine::TouchEventType type) { touchEvent(sender, type); });
        }
        if (sGlobal::havemusic == 0) showSoundPicture(gui_->widget("sound"), kMusicOff);
    }
    return true;
}

void PauseLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(-130);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Drives the unrolling of the paper. It keeps running during the freeze, which stops only the
    // scene's own update.
    scheduleUpdate();
}

// Plays the opening of the paper as a state machine, one fixed step a frame whatever the frame
// time. State 1 widens and then unrolls the paper, 2 to 5 bounce it twice, and 7 has no case, so
// it rests there.
void PauseLayer::update(float) {
    if (!paper_ || !roller_ || !head_) return;
    auto* paper = dynamic_cast<engine::ScrollView*>(paper_);
    auto resize = [&](float w, float h) {
        paper_->setContentSize({w, h});
        if (paper) paper->setInnerContainerSize({w, h});
    };
    // Read once a frame; the steps below add to this size, so unroll may run only once in an
    // update.
    engine::Size size = paper_->contentSize();
    // Moves the paper down by `step` (and grows it), the head down and the
    // roller up; a negative step does the opposite.
    auto unroll = [&](float step) {
        paper_->setPosition(paper_->position().x, paper_->position().y - step);
        resize(size.width, size.height + step);
        head_->setPosition(head_->position().x, head_->position().y - step);
        roller_->setPosition(roller_->position().x, roller_->position().y + step);
    };
    switch (state_) {
    case 1:
        if (size.width < 225) {
            resize(size.width + 20, size.height);
            // Tests the width just set, so the roller and head appear in the frame that reaches
            // 225: from 200 the paper goes to 220, then 240, and they show at 240. Unrolling
            // starts in the next frame.
            if (size.width + 20 >= 225) {
                if (engine::Widget* w = engine::findWidgetIn(gui_, "scrollhead")) w->setVisible(false);
                roller_->setVisible(true);
                head_->setVisible(true);
            }
            break;
        }
        unroll(15);
        if (head_->position().y <= 20) state_ = 2;
        break;
    case 2:
    case 4:
        unroll(-12);
        // The first bounce goes up to 100, the second only to 80. With the head at 20, state 2
        // takes seven frames to 104, state 3 six down to 8, state 4 six up to 80 and state 5 four
        // down to 16.
        if (head_->position().y >= (state_ == 2 ? 100 : 80)) ++state_;
        break;
    case 3:
    case 5:
        unroll(16);
        if (head_->position().y <= 20) {
            ++state_;
            head_->setVisible(false);
        }
        break;
    case 6:
        state_ = 7;
        break;
    default:
        break;
    }
}

void PauseLayer::touchEvent(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    pressButton(sender->tag());
}

void PauseLayer::pressButton(int tag) {
    // Once the overlay is closing, further presses are dropped, so a level cannot be thawed or
    // left twice.
    if (closed_) return;
    engine::RefPtr<PauseLayer> keep(this); // closing removes it
    playEffect("music/qitaanniu.mp3");
    switch (tag) {
    case kSound: {
        engine::Widget* sound = gui_ ? engine::findWidgetIn(gui_, "sound") : nullptr;
        if (sGlobal::havemusic) {
            showSoundPicture(sound, kMusicOff);
            engine::audio().stopMusic(false);
        } else {
            showSoundPicture(sound, kMusicOn);
        }
        // Flipped after the picture and stopMusic were chosen by the old value, and before
        // ChangeScene, which thus runs with the new one.
        sGlobal::havemusic = sGlobal::havemusic ? 0 : 1;
        ChangeScene(sGlobal::cursceneid);
        break;
    }
    case kHelp: {
        GameScene* scene = scene_;
        // Closes the overlay and thaws the level first, so the tip opens over a scene that is no
        // longer frozen by this pause.
        ContinueGame();
        GameTip::ShowTip(scene, 0);
        break;
    }
    case kInfo:
        closed_ = true;
        if (gui_) gui_->unscheduleUpdate();
        // The freeze still holds references to the paused nodes during ReleaseAll and lets go of
        // them only afterwards. It is dropped, not thawed, because the level is being left.
        if (scene_) scene_->ReleaseAll();
        dropFreeze(freeze_);
        openLevelGrid();
        break;
    case kBack:
        restartLevel();
        break;
    case kContinue:
        ContinueGame();
        break;
    default:
        break;
    }
}

void PauseLayer::restartLevel() {
    // A level that cannot be built again is not paid for: nothing changes.
    if (!canStartLevel(sGlobal::level)) return;
    // When nothing could be spent, this returns with closed_ still false: the overlay stays, the
    // level stays frozen and the buttons go on working.
    if (spendStamina() == StaminaSpend::Empty) {
        // No stamina and no revive tool: the shop, over the paused level.
        sGlobal::isRepeat = true;
        openShopAtRevive(scene_);
        return;
    }
    // From here on the stamina is spent and the old level is given up, in the same order as for
    // kInfo.
    closed_ = true;
    if (gui_) gui_->unscheduleUpdate();
    if (scene_) scene_->ReleaseAll();
    dropFreeze(freeze_);
    startLevelScene();
}

// Setting closed_ first makes a repeated call harmless. The reference below keeps this object
// alive past removeFromParent, since scene_ and freeze_ are still read after it.
void PauseLayer::ContinueGame() {
    if (closed_) return;
    closed_ = true;
    engine::RefPtr<PauseLayer> keep(this);
    if (gui_) gui_->unscheduleUpdate();
    unscheduleUpdate();
    removeFromParent(true);
    thawLevel(scene_, freeze_);
    if (scene_) {
        // Makes the level's pause button usable again; a null one or one that is no Widget is left
        // alone.
        if (auto* pause = dynamic_cast<engine::Widget*>(scene_->pausebutton)) {
            pause->setBright(true);
            pause->setTouchEnabled(true);
        }
    }
}

// state_ tells where the unrolling goes on, while closed_ and freeze_ decide whether a press still
// counts and what a thaw resumes.
void PauseLayer::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("scene_", scene_);
    a.field("freeze_", freeze_);
    a.field("gui_", gui_);
    a.field("paper_", paper_);
    a.field("roller_", roller_);
    a.field("head_", head_);
    a.field("state_", state_);
    a.field("closed_", closed_);
}
