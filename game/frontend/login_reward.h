// LoginReward: the daily reward, shown by the start screen on the first
// start of a calendar day (sGlobal::rewards holds the due day, 1..8, or -1).
// Eight day cards, the due one lit; one button takes the day's reward:
// money, a tool on days 2 to 7, and on day 8 (where the cycle stays) a
// random 10 to 1000 coins. The day and the date of taking are stored in
// row "888" of tovelloginreward, from which the next start works out the
// next due day.
//
// Layout "tovelreward_1/tovelreward_1.ExportJson": "rbk", the button
// "getbt", and per day i "get%d", "getlight%d", "gethook%d". Touches: the
// GUI layer at -231, the overlay at -228 claiming every touch. Main thread
// only.
#pragma once

#include "engine/core/ref.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"

namespace engine {
class GuiLayer;
class ParticleSystem;
} // namespace engine

class LoginReward : public engine::Layer {
public:
    // The money of day 1..7 and the tool (0: none); day 8 pays at random.
    struct DayReward {
        int money;
        int tool;
    };
    static DayReward rewardOf(int day);

    // Creates the overlay and adds it to `layer` at order 1000.
    static LoginReward* ShowReward(engine::Node* layer);

    LoginReward();
    const char* kind() const override { return "LoginReward"; }
    void visitState(engine::StateArchive& a) override;
    bool init(engine::Node* layer);
    void onEnter() override;
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onBackKey() override {}

    // The take button's handler: acts on the end of a touch.
    void touchEvent(engine::Widget* sender, engine::TouchEventType type);
    // Takes the due reward (once).
    void takeReward();

    engine::GuiLayer* gui() const { return gui_; }
    bool isTaken() const { return taken_; }

private:
    engine::Node* layer_ = nullptr;
    engine::GuiLayer* gui_ = nullptr;
    engine::ParticleSystem* particles_ = nullptr;
    bool taken_ = false;
};
