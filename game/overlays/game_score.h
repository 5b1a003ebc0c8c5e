// GameScore: the result of a won level, shown over the frozen level scene.
// It pays the first-clear bonus (once per level and mode), counts the bonus,
// the time and the score up, lights three stars with bursts, sets off
// fireworks every second, and offers three buttons: "continue" (the next
// level, or the world selection when the player lacks the keys for the next
// world), "redo" (the same level again) and "info" (the level grid).
//
// Layout "tovelscore_1/tovelscore_1.json": atlas labels "bonus", "time",
// "score"; images "star1".."star3"; buttons "info" (tag 1), "redo" (2),
// "continue" (3). Main thread only.
#pragma once

#include "engine/core/ref.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"

class GameScene;
namespace engine {
class GuiLayer;
class ParticleSystem;
} // namespace engine

class GameScore : public engine::Layer {
public:
    enum Button { kInfo = 1, kRedo = 2, kContinue = 3 };

    // Opens the result over the level scene (order 100) and stops the
    // scene's per-frame update. Called once by the level end. Returns it.
    static GameScore* ShowScore(GameScene* scene);

    GameScore();
    const char* kind() const override { return "GameScore"; }
    void visitState(engine::StateArchive& a) override;
    bool init(GameScene* scene);
    void onEnter() override;
    void update(float dt) override;
    // Registered without claiming: the GUI layer above takes the buttons.
    bool onTouchBegan(engine::Touch&) override { return false; }
    void onBackKey() override {}

    // The buttons' handler: acts on the end of a touch.
    void touchEvent(engine::Widget* sender, engine::TouchEventType type);
    // Does what the button with that tag does.
    void pressButton(int tag);

    int bonus() const { return bonus_; }
    int starsLit() const { return stars_; }
    // The counters as shown: 0 bonus, 1 time, 2 score.
    int shownCounter(int which) const;
    engine::GuiLayer* gui() const { return gui_; }
    GameScene* levelScene() const { return scene_; }

private:
    void payFirstClearBonus();
    void lightNextStar();
    void burst(float x, float y);
    void leaveLevel();
    void continueToNextLevel();

    GameScene* scene_ = nullptr;
    int savedsceneid_ = 0;
    int bonus_ = 0;
    float counters_[3] = {0, 0, 0};
    int stars_ = 0;
    engine::ParticleSystem* fireworks_ = nullptr;
    engine::GuiLayer* gui_ = nullptr;
    bool leaving_ = false; // a button led off: the others do nothing
};

// Lists the result overlays' shared fireworks clock for snapshots of a level.
void visitGameScoreState(engine::StateArchive& a);
