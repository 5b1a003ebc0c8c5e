/*
 * Drives the start of the game as a step machine: a process-wide counter names the current step,
 * and a scheduled callback runs that step once a frame until the counter reaches kTitleStep, after
 * which the same callback animates the title. A step hands over by raising the counter itself, or
 * it waits for a callback or the loader thread to raise it. Two waits, for the logo and for the
 * armature, also stop the frame callback, and whoever ends the wait has to schedule it again. The
 * title part finds its widgets by name, gives them tags, and sends their taps through one switch
 * on the tag. Owned nodes live in the scene tree, so the plain pointers kept to them must be
 * cleared when the nodes are removed.
 */
#include "game/frontend/start_scene.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/armature_cache.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/text_label.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/audio.h"
#include "game/frontend/login_reward.h"
#include "game/frontend/shop_layer.h"
#include "game/level/pending_hooks.h"
#include "game/online/qv_game.h"
#include "game/overlays/game_achievement.h"
#include "game/overlays/mask_layer.h"
#include "game/shell/animation.h"
#include "game/shell/audio.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/shell/hooks.h"
#include "game/shell/java.h"
#include "game/shell/strings.h"
#include "game/store/achievements.h"
#include "game/store/loaddata.h"
#include "game/store/settings_keys.h"
#include "game/store/write_path.h"

namespace {

// Shared by the loader thread, which adds its share as it goes.
LoadProgress& progress() {
    static LoadProgress p;
    return p;
}

// The loading bar's shown width, kept across visits like the step counter.
int& barWidth() {
    // The value is the width to draw at the next tick of updateload, not the one on screen now.
    static int width = 135;
    return width;
}

// The array length is fixed by kPictureCount, so a new picture means raising that constant as
// well. An extra entry alone does not compile, while a constant set too high leaves null names at
// the end for step 4 to request.
const char* const kPictures[StartScene::kPictureCount] = {
    "tool.png", "tovelreward_1/tovelreward0.png", "tovelachievement_1/tovelachievement0.png",
    "background1.png", "background2.png", "background3.png", "role.png", "background4.png",
    "background5.png", "gamecg/grandpa.png", "gamecg/rolewithbook.png", "gamecg/rolewithhand.png",
    "tovelworld_1/worldbk.png", "shadow.png", "twogate.png", "woodbox.png", "twotread.png",
    "onetread.png", "onegate.png", "rift.png", "threegate.png", "threetread.png", "worlddoor.png",
    "forelight1.png", "forelight2.png", "forelight3.png", "forelight4.png", "forelight5.png",
    "chunkshadow.png", "maptip/maptip1_4_2.png", "tovelstart_1/tovelstart0.png",
    "tovelstart_1/tovelstart1.png", "tovelshop_1/tovelshop0.png", "tovelshop_1/tovelshop1.png",
    "onegate_2.png", "twogate_2.png", "threegate_2.png", "twotread_2.png", "threetread_2.png",
    "onetread_2.png"};

// Base names without extension: step 8 adds ".plist" and ".png". The picture of each sheet is also
// listed in kPictures, so step 4 has already requested it by then.
const char* const kSheets[StartScene::kSheetCount] = {
    "role", "tool", "tovelshop_1/tovelshop0", "tovelshop_1/tovelshop1",
    "tovelachievement_1/tovelachievement0", "tovelstart_1/tovelstart0", "tovelstart_1/tovelstart1",
    "tovelreward_1/tovelreward0"};

// Both bounds go to addAnimation unchanged, and they may be equal, as in the 42..42 of "cloud".
struct AnimationRow {
    const char* name;
    int first, last;
};
// The left column of the table, then the right one.
const AnimationRow kAnimations[StartScene::kAnimationCount] = {
    {"keyeffect", 0, 6},      {"cloud", 42, 42},     {"died", 0, 5},           {"star", 0, 18},
    {"indicate", 0, 5},       {"dizziness", 0, 15},  {"dizzinesstool", 0, 15}, {"unmatchedeffect", 0, 11},
    {"fireworks", 1, 15},     {"charm", 1, 23},      {"triangleeffect", 1, 18}, {"hammereffect", 0, 6},
    {"smoke", 30, 42},        {"killeffect", 1, 9},  {"ice", 1, 10},           {"frozeneffect", 1, 5},
    {"dooreffect", 1, 4}};

// The std::string parameter matters: the table holds plain char pointers, and comparing those with
// == would compare addresses instead of text.
float animationDelay(const std::string& name) {
    if (name == "smoke" || name == "cloud") return 0.07f;
    if (name == "unmatchedeffect") return 0.12f;
    return 0.1f;
}

const char* const kClick = "music/jiemianqiehuan.mp3";
const char* const kSwitchClick = "music/qitaanniu.mp3";
const char* const kMusicOn = "tovelstart_1/music1.png";
const char* const kMusicOff = "tovelstart_1/music2.png";
const char* const kSoundOn = "tovelstart_1/sound1.png";
const char* const kSoundOff = "tovelstart_1/sound2.png";

// A null widget or one that is not a Button is ignored, because the cast yields null, so callers
// can pass the result of a lookup directly. Both states get the picture, or a press would briefly
// show the old one.
void showButtonPicture(engine::Widget* w, const char* picture) {
    if (auto* b = dynamic_cast<engine::Button*>(w)) {
        b->setNormalPicture(picture);
        b->setPressedPicture(picture);
    }
}

// The counterpart of showButtonPicture for the pop-up's menu items. With a null item, another item
// type or a texture that cannot be had, the item keeps its present picture.
void showItemPicture(engine::MenuItem* item, const char* picture) {
    auto* m = dynamic_cast<engine::ImageMenuItem*>(item);
    engine::RefPtr<engine::Texture> t = engine::textures().get(picture);
    if (!m || !t) return;
    for (engine::Sprite* s : {m->normalImage(), m->selectedImage()}) {
        if (!s) continue;
        s->setTexture(t.get());
        // The rectangle is reset to the whole new texture, since the two pictures need not have
        // the same size.
        s->setTextureRect(engine::Rect({0, 0}, t->size()));
    }
}

} // namespace

engine::RefPtr<engine::Scene> StartScene::scene() {
    auto scene = engine::Scene::create();
    auto layer = engine::make<StartScene>();
    // Only a layer whose init succeeds is attached; otherwise the caller gets an empty scene, not
    // null.
    if (layer->init()) scene->addChild(layer);
    return scene;
}

std::atomic<int>& StartScene::loadprocess() {
    // The counter belongs to the process, not to the layer. A StartScene made after loading
    // therefore finds it at kTitleStep or above and goes to the title on its first frame.
    return StartScene_loadprocess;
}

float StartScene::loadPercent() {
    return progress().percent.load();
}

int StartScene::countClaimable() {
    return GameAchievement::ClaimableCount();
}

StartScene::StartScene() = default;

bool StartScene::init() {
    // GameScene::init sets isPGame once a level is built; coming here takes it back.
    sGlobal::isPGame = false;
    sGlobal::isRepeat = false;
    sGlobal::isSecode = false;
    // Everything below is placed in a 960 x 640 space, where (480, 320) is the centre. The axes
    // scale separately: a 1920 x 1080 screen gives 2.0 and 1.6875.
    setScale(sGlobal::screenx / 960.0f, sGlobal::screeny / 640.0f);
    return true;
}

void StartScene::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    startUpdate1();
}

void StartScene::onExitTransitionStarted() {
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::Layer::onExitTransitionStarted();
}

void StartScene::onBackKey() {
    if (!showDlg()) engine::log::info("start screen: no exit dialog on this device");
}

void StartScene::startUpdate1() {
    // Steps 1 and 4 stop the callback by this same name, so the strings must match.
    schedule("update1", [this](float dt) { update1(dt); });
}

void StartScene::update1(float) {
    // Runs during loading too, where it returns at once because setScroll_ is still null.
    slideSettings();
    // The acquire load pairs with release increments of the counter: what another thread wrote
    // before such an increment is visible here once the new step is seen.
    const int step = loadprocess().load(std::memory_order_acquire);
    // Saved before the step runs, because the step may raise the counter and lastStep() has to
    // name the one that was executed.
    lastStep_ = step;
    if (step >= kTitleStep)
        titleFrame();
    else
        runLoadingStep(step);
}

// Runs at most one step per call. A case that returns without next() is entered again on the next
// frame, which is how steps 4, 8 and 9 spread their lists out, one entry a frame.
void StartScene::runLoadingStep(int step) {
    auto next = [] { loadprocess().fetch_add(1, std::memory_order_release); };
    switch (step) {
        case 1: {
            engine::log::info("process1...");
            auto logo = engine::Sprite::create("companylogo.png");
            logo->setPosition(480, 320);
            addChild(logo);
            logo->runAction(engine::Sequence::create(
                {engine::Delay::create(2),
                 engine::CallWithCode::create([this](engine::Node* n, int type) { LogOver(n, type); }, 1)}));
            // Without this, step 2 would begin on the next frame, under the logo. The counter
            // already goes to 2 here, so LogOver only has to restart the callback.
            unschedule("update1");
            next();
            return;
        }
        case 2:
            engine::log::info("process2...");
            readStringsFile();
            loadSettings();
            chooseLoadTip();
            next();
            return;
        case 3: {
            auto tip = engine::Label::create(sGlobal::loadtip, "", 20);
            tip->setPosition(480, 350);
            tip->setScale(2);
            addChild(tip, 10);
            auto bar = engine::Sprite::create("loadfnt.png");
            // Anchored at its lower left corner, the bar grows to the right as its texture
            // rectangle widens.
            bar->setAnchorPoint({0, 0});
            bar->setPosition(700, 30);
            addChild(bar);
            bar_ = bar.get();
            loadingNodes_ = {tip, bar};
            // The bar has a schedule of its own, so it keeps moving while update1 is stopped for
            // the armature.
            schedule("updateload", [this](float dt) { updateload(dt); }, 0.8f);
            next();
            return;
        }
        case 4:
            // Decoded in the background now, so the screens that show it
            // later do not stall on their first frame.
            if (engine::RefPtr<engine::Texture> t = engine::textures().get(kPictures[picture_]))
                engine::director().renderer().prepareTexture(t);
            // Frames 1 to 39 leave here; on the 40th picture_ becomes 40 and the step goes on.
            if (++picture_ < kPictureCount) return;
            unschedule("update1");
            // The counter must be at 5 before the request is made: dataLoaded ignores a call that
            // finds any other step, and loading would then wait forever.
            next();
            engine::armatures().addArmatureFileAsync(kArmatureFile, [this](float p) { dataLoaded(p); });
            return;
        case 5:
        case 7:
            return; // waiting for the armature / the loader
        case 6:
            engine::log::info("process 6...");
            next(); // before the thread starts: the loader advances the step again when done
            // Announced before the thread exists, so the matching end call on the thread can never
            // come first.
            engine::mainQueue().beginBackgroundWork();
            // The lambda captures nothing, so the detached thread holds no pointer to this layer;
            // the progress record it is given is a static that outlives the layer.
            std::thread([] {
                loaddata(&progress());
                engine::mainQueue().endBackgroundWork();
            }).detach();
            return;
        case 8:
            engine::log::info("process 8...");
            // One sheet a frame. A missing plist is logged and skipped, so it does not hold up the
            // loading.
            if (sheet_ < kSheetCount) {
                const std::string base = kSheets[sheet_++];
                if (engine::files().exists(base + ".plist"))
                    engine::spriteFrames().addSpriteSheet(base + ".plist", base + ".png");
                else
                    engine::log::warn("start screen: no sprite sheet %s.plist", base.c_str());
            }
            // The frame that takes the eighth sheet passes this test and also reads the animation
            // files, which are optional as well.
            if (sheet_ < kSheetCount) return;
            for (const char* file : {"animations.plist", "animations1.plist"})
                if (engine::files().exists(file)) engine::animations().addAnimationFile(file);
            progress().add(2);
            next();
            return;
        case 9:
            if (animation_ >= kAnimationCount) return; // the bar's tick moves on
            {
                const AnimationRow& a = kAnimations[animation_++];
                engine::log::info("process %s...", a.name);
                addAnimation(a.name, a.first, a.last, animationDelay(a.name));
            }
            // After the seventeenth animation only the percentage is set. The counter stays at 9
            // until the next tick of updateload, up to 0.8 s later.
            if (animation_ == kAnimationCount) progress().percent.store(100);
            return;
        case 10:
            for (const auto& n : loadingNodes_) n->removeFromParent();
            loadingNodes_.clear();
            // loadingNodes_ may have held the last reference to the bar, so the plain pointer goes
            // with it.
            bar_ = nullptr;
            next();
            return;
        case 11:
            // The reward is shown first and the step advances regardless, so the title is built on
            // the next frame without waiting for the player.
            if (sGlobal::rewards > 0) LoginReward::ShowReward(this);
            next();
            return;
        default:
            engine::log::warn("start screen: unknown loading step %d", step);
            // A value outside 1..11 goes straight to the title instead of repeating the warning
            // every frame.
            loadprocess().store(kTitleStep);
            return;
    }
}

void StartScene::updateload(float) {
    if (bar_) {
        const engine::Rect r = bar_->textureRect();
        const int full = bar_->texture() ? static_cast<int>(bar_->texture()->size().width) : 0;
        // The width is drawn first and changed afterwards. With a texture 300 wide the ticks show
        // 135, 155 and so on to 295, then 300, and then 135 again; min() makes the bar hit the
        // full width exactly, which the wrap test relies on.
        bar_->setTextureRect(engine::Rect(r.origin, {static_cast<float>(barWidth()), r.size.height}));
        if (barWidth() == full)
            barWidth() = 135;
        else
            barWidth() = std::min(barWidth() + 20, full);
    }
    // This is the way out of step 9. The test on the step keeps a percentage that is full early
    // from pushing an earlier step forward.
    if (progress().percent.load() >= 100 && loadprocess().load() == 9) {
        // Shares added by several places can pass 100; this brings the reported value back to it.
        progress().percent.store(100);
        loadprocess().fetch_add(1, std::memory_order_release);
        unschedule("updateload");
    }
}

void StartScene::dataLoaded(float percent) {
    // The argument is a fraction: 0.5 is ignored and 1 completes the wait. A repeated final call
    // finds the counter past 5 and does nothing.
    if (percent < 1 || loadprocess().load() != 5) return;
    loadprocess().fetch_add(1, std::memory_order_release);
    startUpdate1();
}

void StartScene::LogOver(engine::Node* node, int type) {
    if (type != 1) return;
    if (node) node->removeFromParent();
    startUpdate1();
}

// ---- the title screen ------------------------------------------------------------

void StartScene::titleFrame() {
    // The request is cleared before it is served, so it restarts the scene's music once.
    // GameScene::updatemongey does the same during a level.
    if (sGlobal::isresumemusic == 1) {
        sGlobal::isresumemusic = 0;
        ChangeScene(sGlobal::cursceneid);
    }
    // The flag belongs to the layer, so each new StartScene builds its title once, on its first
    // frame past loading.
    if (firstVisit_) {
        ChangeScene(1);
        QVGame::onLine();
        setDirection_ = -1;
        firstVisit_ = false;
        buildTitle();
    }
    for (const auto& f : floats_) f->step();
}

void StartScene::buildTitle() {
    auto gui = engine::GuiLayer::create();
    // Set before the layout is loaded, because AddButton and addRedTip look up their widgets
    // through it.
    gui_ = gui.get();
    addChild(gui, 3);
    gui_->scheduleUpdate();
    if (!gui_->addLayout(kLayout)) {
        engine::log::error("start screen: no title layout %s", kLayout);
        return;
    }
    if (engine::Widget* logo = gui_->widget("logo")) logo->setVisible(false);
    AddButton("shop", kShop);
    AddButton("start", kStart);
    AddButton("rank", kRank);
    AddButton("achieve", kAchieve);
    AddButton("challenge", kChallenge);
    AddButton("money", kMoney);
    if (auto* bk = gui_->widget<engine::ImageView>("bk")) bk->setPicture("tovelstart_1/bk.png");
    if (engine::Widget* zhi = gui_->widget("zhi"))
        zhi->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(1, 100), engine::FadeTo::create(1, 255)})));
    // The switches are wired here and not through AddButton, which would also make them bob.
    const struct {
        const char* name;
        int tag;
    } switches[] = {{"set", kSet}, {"music", kMusic}, {"sound", kSound}};
    for (const auto& s : switches) {
        engine::Widget* w = gui_->widget(s.name);
        if (!w) continue;
        w->setTag(s.tag);
        w->setTouchEnabled(true);
        w->setTouchListener([this](engine::Widget* sender, engine::TouchEventType type) { touchEvent(sender, type); });
    }
    // Only the "off" state is corrected, so the layout has to come with the "on" pictures.
    if (sGlobal::havemusic == 0) showButtonPicture(gui_->widget("music"), kMusicOff);
    if (sGlobal::havesound == 0) showButtonPicture(gui_->widget("sound"), kSoundOff);
    setScroll_ = gui_->widget<engine::ScrollView>("setscroll");
    if (sGlobal::isfirstlead) {
        auto thumb = engine::Sprite::createFromFrameName("thumb.png");
        thumb->setPosition(380, 70);
        addChild(thumb, 100);
        thumb->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f)})));
    }
    // Has to follow the layout, since the badge hangs on the "achieve" widget, and it also sets
    // the count logged next.
    addRedTip();
    engine::log::info("============= count  %d", redTipCount_);
}

// A name the layout lacks is skipped. The tag set here is all that pressButton later knows about
// the widget.
void StartScene::AddButton(const char* widgetName, int tag) {
    engine::Widget* w = gui_ ? gui_->widget(widgetName) : nullptr;
    if (!w) return;
    w->setTag(tag);
    w->setTouchEnabled(true);
    w->setTouchListener([this](engine::Widget* sender, engine::TouchEventType type) { touchEvent(sender, type); });
    // Each button has its own speed, so they do not bob in step.
    float speed = 0.1f;
    switch (tag) {
        case kStart: speed = 0.06f; break;
        case kRank: speed = 0.04f; break;
        case kChallenge: speed = 0.14f; break;
        case kShop: speed = 0.07f; break;
        case kAchieve: speed = 0.12f; break;
        case kMoney: speed = 0.11f; break;
        default: break;
    }
    floats_.push_back(engine::make<FloatObject>(w, speed));
}

// Moves the panel one notch a frame towards the side setDirection_ asks for: -1 closes, 1 opens.
// The current height is read back from the widget, so a reversal midway continues from where the
// panel is. From 150 to 0 takes 15 frames.
void StartScene::slideSettings() {
    if (!setScroll_) return;
    const engine::Size inner = setScroll_->innerContainerSize();
    float h = inner.height;
    if (setDirection_ == -1 && h > 1) {
        // Position and height change by opposite amounts, so their sum stays put: y 100 with
        // height 150 becomes y 110 with height 140, both 250.
        setScroll_->setPositionY(setScroll_->position().y + 10);
        h -= 10;
    } else if (setDirection_ == 1 && h < 150) {
        setScroll_->setPositionY(setScroll_->position().y - 10);
        h += 10;
    } else {
        return;
    }
    // The view shrinks with its content so the panel hangs from a fixed top.
    setScroll_->setContentSize({setScroll_->contentSize().width, h});
    setScroll_->setInnerContainerSize({inner.width, h});
}

void StartScene::touchEvent(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    pressButton(sender->tag());
}

void StartScene::pressButton(int tag) {
    // Tags 1 to 6 share this click. Start, with tag 0, and the switches, from 7 up, have their own
    // sounds.
    if (tag >= 1 && tag <= 6) playEffect(kClick);
    switch (tag) {
        case kStart:
            playEffect("music/kaishianniu.mp3");
            openWorldSelection();
            return;
        // This tag opens the settings pop-up.
        case kRank:
            showSet();
            return;
        case kChallenge:
            if (sGlobal::enablechallenge) {
                sGlobal::gamemode = 1;
                openWorldSelection();
            } else {
                OpenChallengeMode();
            }
            return;
        case kShop:
            ShopLayer::ShowShop(this);
            return;
        case kAchieve:
            // The badge's refresh is handed over as a callback, so the count can follow rewards
            // taken in the overlay.
            GameAchievement::ShowAchievement(this, [this] { addRedTip(); });
            return;
        case kMusic:
            toggleMusic(gui_ ? gui_->widget("music") : nullptr, nullptr);
            return;
        case kSound:
            toggleSound(gui_ ? gui_->widget("sound") : nullptr, nullptr);
            return;
        case kSet:
            playEffect(kSwitchClick);
            if (engine::Widget* set = gui_ ? gui_->widget("set") : nullptr)
                set->runAction(engine::RotateTo::create(0.5f, set->rotation() == 0 ? 90.0f : 0.0f));
            // Only the wish is flipped here; slideSettings carries it out over the following
            // frames.
            setDirection_ = -setDirection_;
            return;
        default:
            return; // "money" shows the purse only
    }
}

// Called from the panel with a widget or from the pop-up with a menu item, the other argument
// being null. The picture is chosen from the old state, since the flag flips only afterwards.
void StartScene::toggleMusic(engine::Widget* button, engine::MenuItem* item) {
    playEffect(kSwitchClick);
    const char* picture = kMusicOn;
    if (sGlobal::havemusic) {
        engine::audio().stopMusic(false);
        picture = kMusicOff;
    }
    if (button) showButtonPicture(button, picture);
    if (item) showItemPicture(item, picture);
    sGlobal::havemusic = sGlobal::havemusic ? 0 : 1;
    // Comes after the flip, so the music is chosen again with the new setting in place.
    ChangeScene(sGlobal::cursceneid);
}

void StartScene::toggleSound(engine::Widget* button, engine::MenuItem* item) {
    const char* picture = kSoundOn;
    if (sGlobal::havesound) {
        engine::audio().stopAllEffects();
        picture = kSoundOff;
    }
    if (button) showButtonPicture(button, picture);
    if (item) showItemPicture(item, picture);
    const bool wasOn = sGlobal::havesound != 0;
    sGlobal::havesound = wasOn ? 0 : 1;
    // The click is played only when sound comes on, and after the flag is set. On switching off it
    // would be heard right after all effects were stopped.
    if (!wasOn) playEffect(kSwitchClick);
}

void StartScene::showSet() {
    // One pop-up at a time; keyMenuClicked clears the pointer on closing, which lets it open
    // again.
    if (popup_) return;
    auto popup = MaskLayer::create({0, 0, 0, 150});
    popup->setTouchPriority(-1133);
    popup->setTouchEnabled(true);
    popup_ = popup.get();
    addChild(popup, 20);
    auto bg = engine::Sprite::create("topui/setbg.png");
    bg->setPosition(480, 320);
    popup->addChild(bg);
    auto click = [this](engine::MenuItem* item) { keyMenuClicked(item); };
    auto close = engine::ImageMenuItem::create("topui/close1.png", "topui/close1.png", click);
    close->setPosition(720, 450);
    const bool soundOn = sGlobal::havesound != 0, musicOn = sGlobal::havemusic != 0;
    auto sound = engine::ImageMenuItem::create(soundOn ? kSoundOn : kSoundOff, soundOn ? kSoundOn : kSoundOff, click);
    sound->setPosition(400, 255);
    sound->setScale(soundOn ? 1.2f : 1.0f);
    auto music = engine::ImageMenuItem::create(musicOn ? kMusicOn : kMusicOff, musicOn ? kMusicOn : kMusicOff, click);
    music->setPosition(560, 255);
    music->setScale(musicOn ? 1.2f : 1.0f);
    close->setName("close");
    sound->setName("popupsound");
    music->setName("popupmusic");
    popupSound_ = sound.get();
    popupMusic_ = music.get();
    auto menu = engine::Menu::create();
    // One below the mask's -1133: the two must differ so that the items, not the mask behind them,
    // are offered a tap first.
    menu->setTouchPriority(-1134);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    // The three items share one handler, which tells them apart by the tags given here.
    menu->addItem(close.get(), 0, kPopupClose);
    menu->addItem(sound.get(), 0, kPopupSound);
    menu->addItem(music.get(), 0, kPopupMusic);
    popup->addChild(menu);
}

void StartScene::keyMenuClicked(engine::MenuItem* item) {
    if (!item || !popup_) return;
    switch (item->tag()) {
        case kPopupClose:
            popup_->removeFromParent();
            // The tree owned the pop-up and its items, so all three pointers are dropped together.
            // A late tap then stops at the check above.
            popup_ = nullptr;
            popupSound_ = popupMusic_ = nullptr;
            return;
        case kPopupSound:
            toggleSound(nullptr, item);
            return;
        case kPopupMusic:
            toggleMusic(nullptr, item);
            return;
        default:
            return;
    }
}

void StartScene::OpenChallengeMode() {
    sGlobal::gamemode = 1;
    sGlobal::enablechallenge = 1;
    sGlobal::isfirstenable = 1;
    // The flags in memory are set first, so the mode opens now even if the statement cannot be
    // formatted; the stored row is what carries the unlock to a later run.
    if (formatsql(sGlobal::sqlstr1, "update tovelextend set describe='%d' where extendid='9'", 1)) runsql1();
    openWorldSelection();
}

// Can be called any number of times: the old badge is found by its tag and removed before a new
// one is made, and a count of 0 leaves none. The count is updated even when there is no title to
// show it on.
void StartScene::addRedTip() {
    redTipCount_ = countClaimable();
    engine::Widget* achieve = gui_ ? gui_->widget("achieve") : nullptr;
    if (!achieve) return;
    if (engine::Node* old = achieve->getChildByTag(kBadge)) old->removeFromParent();
    if (redTipCount_ < 1) return;
    auto badge = engine::ImageView::create("toolnumbk.png");
    badge->setTag(kBadge);
    badge->setPosition(40, 60);
    auto count = engine::TextLabel::create(std::to_string(redTipCount_), "", 25);
    count->setPosition(badge->contentSize().width / 2, badge->contentSize().height / 2);
    badge->addChild(count);
    achieve->addChild(badge);
}

// ---- the way in ---------------------------------------------------------------

void registerStartScene() {
    setStartSceneHook([] {
        engine::Director& director = engine::director();
        auto scene = StartScene::scene();
        // nextScene() is asked too, because a scene may be waiting to start while none is running
        // yet.
        if (!director.runningScene() && !director.nextScene())
            director.runWithScene(scene);
        else
            director.replaceScene(engine::FadeTransition::create(0.7f, scene));
    });
}

// Covers every data member of the layer, so a new one needs a line here. The loading step, the
// percentage and the bar's width are absent because they belong to the process.
void StartScene::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("loadingNodes_", loadingNodes_);
    a.field("floats_", floats_);
    a.field("bar_", bar_);
    a.field("gui_", gui_);
    a.field("setScroll_", setScroll_);
    a.field("popup_", popup_);
    a.field("popupSound_", popupSound_);
    a.field("popupMusic_", popupMusic_);
    a.field("firstVisit_", firstVisit_);
    a.field("setDirection_", setDirection_);
    a.field("redTipCount_", redTipCount_);
    a.field("picture_", picture_);
    a.field("sheet_", sheet_);
    a.field("animation_", animation_);
    a.field("lastStep_", lastStep_);
}
