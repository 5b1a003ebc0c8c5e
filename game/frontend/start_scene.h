// StartScene: the first screen of the game and the one the world selection
// and the pause overlay come back to.
//
// The first time in a process it shows the maker's logo, then a loading
// screen (a rotating tip and a growing bar) while it spreads the start's work
// over many frames: the strings file and the settings, 40 pictures one per
// frame, the shop's butterfly armature (loaded in the background), the
// progress database (loaddata on a thread of its own), the sprite sheets and
// the animations; then the daily login reward when one is due. After that,
// and at once on every later visit, the title screen: bobbing buttons
// (start, challenge, shop, achievements, the settings pop-up), a slide-out
// panel with the music and sound switches and a red badge counting the
// achievement rewards ready to be taken. The back key asks the platform's
// exit dialog.
//
// The loading step is StartScene_loadprocess (game/shell/class_statics.h):
// steps 1..11 load, 12 on is the title screen. Main thread only; the loader
// thread only advances the step counter and fills sGlobal.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"
#include "game/frontend/float_object.h"

namespace engine {
class GuiLayer;
class MenuItem;
class Scene;
class ScrollView;
class Sprite;
} // namespace engine
class MaskLayer;

class StartScene : public engine::Layer {
public:
    // Title buttons and switches (widget tags) and the pop-up's items.
    enum Tag {
        kStart = 0, kRank = 1, kChallenge = 2, kShop = 3, kAchieve = 4, kMoney = 6,
        kMusic = 7, kSound = 8, kSet = 9,
        kPopupClose = 1001, kPopupSound = 1002, kPopupMusic = 1003,
        kBadge = 10001,
    };
    static constexpr int kTitleStep = 12;
    static constexpr int kPictureCount = 40;
    static constexpr int kSheetCount = 8;
    static constexpr int kAnimationCount = 17;
    static constexpr const char* kArmatureFile = "tovelshop_1/tovelbutterfly.ExportJson";
    static constexpr const char* kLayout = "tovelstart_1/tovelstart_1.ExportJson";

    // A scene holding one new StartScene.
    static engine::RefPtr<engine::Scene> scene();
    static std::atomic<int>& loadprocess();
    // The load percentage of this process's loading (0..100).
    static float loadPercent();
    // The number of achievement tiers the badge counts as ready to claim.
    static int countClaimable();

    StartScene();
    const char* kind() const override { return "StartScene"; }
    void visitState(engine::StateArchive& a) override;
    bool init();
    void onEnter() override;
    // Leaving (a fade to the next screen): the back key and touches belong
    // to the next screen from now on.
    void onExitTransitionStarted() override;
    void onBackKey() override;

    void update1(float dt);
    void updateload(float dt);
    void dataLoaded(float percent);
    void LogOver(engine::Node* node, int type);
    void AddButton(const char* widgetName, int tag);
    void touchEvent(engine::Widget* sender, engine::TouchEventType type);
    // What a tap on the title button or switch with that tag does.
    void pressButton(int tag);
    void showSet();
    void keyMenuClicked(engine::MenuItem* item);
    void OpenChallengeMode();
    void addRedTip();

    // What hosts and tests look at.
    engine::GuiLayer* gui() const { return gui_; }
    MaskLayer* settingsPopup() const { return popup_; }
    int redTipCount() const { return redTipCount_; }
    int settingsDirection() const { return setDirection_; }
    bool titleBuilt() const { return gui_ != nullptr; }
    const std::vector<engine::RefPtr<FloatObject>>& floats() const { return floats_; }
    // The step of the loading sequence that the last update1 ran (0 before
    // the first), for the benchmark that times each loading frame.
    int lastStep() const { return lastStep_; }

private:
    void runLoadingStep(int step);
    void buildTitle();
    void titleFrame();
    void slideSettings();
    void toggleMusic(engine::Widget* button, engine::MenuItem* item);
    void toggleSound(engine::Widget* button, engine::MenuItem* item);
    void startUpdate1();

    std::vector<engine::RefPtr<engine::Node>> loadingNodes_;
    std::vector<engine::RefPtr<FloatObject>> floats_;
    engine::Sprite* bar_ = nullptr;
    engine::GuiLayer* gui_ = nullptr;
    engine::ScrollView* setScroll_ = nullptr;
    MaskLayer* popup_ = nullptr;
    engine::MenuItem* popupSound_ = nullptr;
    engine::MenuItem* popupMusic_ = nullptr;
    bool firstVisit_ = true;
    int setDirection_ = -1;
    int redTipCount_ = 0;
    int picture_ = 0, sheet_ = 0, animation_ = 0;
    int lastStep_ = 0;
};

// Plugs the start screen into the shell's runStartScene(): the first call
// runs it as the first scene, later calls fade (0.7 s) to a new one.
void registerStartScene();
