// PauseLayer: freezes the running level and offers five buttons on a paper
// scroll that unrolls with two small bounces: "continue" (tag 5), "back"
// (4: restart the level, which costs stamina), "info" (3: the level grid),
// "help" (2: the tip book) and "sound" (1: music on or off).
//
// Opened by the HUD's pause button and, where the host has no exit dialog
// for the back key (the headless host; Android and the desktop show
// theirs), by the back key: both call PauseLayer::ShowPause(scene). A
// decided level (won or lost) is never paused.
//
// Layout "tovelpause_1/tovelpause_1.json": the scroll view "apause" (the
// paper), the images "rouleau" (the roller), "scrollhead" and
// "scrollhead_0" (the scroll's head), the buttons. Touches: the GUI layer at
// -131, the overlay itself at -130 claiming every other touch. Main thread
// only.
#pragma once

#include "engine/core/ref.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"
#include "game/overlays/level_freeze.h"

class GameScene;
namespace engine {
class GuiLayer;
}

class PauseLayer : public engine::Layer {
public:
    enum Button { kSound = 1, kHelp = 2, kInfo = 3, kBack = 4, kContinue = 5 };

    // Opens the overlay over the level (order 100) and freezes the level.
    // Null when the level is decided or already paused.
    static PauseLayer* ShowPause(GameScene* scene);

    PauseLayer();
    const char* kind() const override { return "PauseLayer"; }
    void visitState(engine::StateArchive& a) override;
    bool init(GameScene* scene);
    void onEnter() override;
    void update(float dt) override; // the scroll animation
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onBackKey() override {}

    // Closes the overlay and resumes the level.
    void ContinueGame();

    void touchEvent(engine::Widget* sender, engine::TouchEventType type);
    void pressButton(int tag);

    int animationState() const { return state_; }
    engine::GuiLayer* gui() const { return gui_; }
    GameScene* levelScene() const { return scene_; }

private:
    void restartLevel();
    void leaveFreeze();

    GameScene* scene_ = nullptr;
    LevelFreeze freeze_;
    engine::GuiLayer* gui_ = nullptr;
    engine::Widget* paper_ = nullptr;  // "apause"
    engine::Widget* roller_ = nullptr; // "rouleau"
    engine::Widget* head_ = nullptr;   // "scrollhead_0"
    int state_ = 1;
    bool closed_ = false;
};
