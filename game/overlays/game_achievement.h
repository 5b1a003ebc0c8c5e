// GameAchievement: the achievements overlay. One row per tier that pays a
// reward (31 rows): a progress bar, its percentage and a claim button that
// is bright while the tier can be claimed. Claimable rows are moved to the
// top when the overlay opens; claiming pays the tier's reward, sets its
// reward-taken bit in the family's value and stores both. A slider and a
// pulsing arrow show how far the list is scrolled.
//
// Layout "tovelachievement_1/tovelachievement_1.ExportJson": scroll view
// "achievementscroll", slider "process", image "close" (tag 0); per row
// the button "<family>bt<n>" (tag: the tier number), the bar
// "<family>process<n>", the label "<family>percent<n>" and six decorations
// "<family>bt<n>_1" ... "_6". Main thread only.
#pragma once

#include <functional>

#include "engine/gui/widget.h"
#include "engine/scene/layer.h"

namespace engine {
class GuiLayer;
class ParticleSystem;
class ScrollView;
class Slider;
class Sprite;
} // namespace engine

// A row of the overlay: the family, the number its widgets carry in their
// names, the tier (1..54), the count the bar and the claim are measured at,
// and the money the tier pays.
struct AchievementRow {
    const char* family;
    int row;
    int tier;
    int threshold;
    int reward;
};

class GameAchievement : public engine::Layer {
public:
    static constexpr int kRowCount = 31;
    static const AchievementRow kRows[kRowCount];
    static constexpr int kClose = 0;

    // Opens the overlay on `layer` (order 1000). `onClosed` runs when the
    // close button is pressed, before the overlay goes (the title screen
    // recounts its badge there). Returns it, or null without a layer or
    // while the layer already shows one.
    static GameAchievement* ShowAchievement(engine::Node* layer, std::function<void()> onClosed = nullptr);

    // The bit (28..31) of a tier's reward-taken flag.
    static int getAorder(const char* family, int threshold);
    // How many rows can be claimed now: the title screen's badge count.
    static int ClaimableCount();
    // The whole percentage a row's bar shows for the family's value, at
    // most 100.
    static int percentOf(int value, int threshold);
    // The row of a tier, or null for a tier without one.
    static const AchievementRow* rowOfTier(int tier);
    // The sGlobal counter of a tier's family, or null.
    static int* counterOfTier(int tier);

    GameAchievement();
    const char* kind() const override { return "GameAchievement"; }
    void visitState(engine::StateArchive& a) override;
    bool init(engine::Node* layer, std::function<void()> onClosed);
    void onEnter() override;
    void update(float dt) override;
    // Claims every touch that reaches it: nothing under the overlay reacts.
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onBackKey() override {}

    // The buttons' handler: acts on the end of a touch.
    void touchEvent(engine::Widget* sender, engine::TouchEventType type);
    // Does what the button with that tag does: 0 closes, 1..54 claims the
    // tier (refused with a log line when it cannot be claimed).
    void pressButton(int tag);

    engine::GuiLayer* gui() const { return gui_; }
    engine::Sprite* arrow() const { return arrow_; }
    // The scroll progress the slider shows (0..100), or -1 while the list
    // fits the view.
    int scrollProgress() const { return progress_; }

private:
    void fillRow(const AchievementRow& row);
    void moveClaimableRowsUp();
    void claim(const AchievementRow& row);
    void close();

    std::function<void()> onClosed_;
    engine::GuiLayer* gui_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Slider* slider_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    engine::ParticleSystem* burst_ = nullptr;
    float viewHeight_ = 0;
    float innerHeight_ = 0;
    int progress_ = -1;
    bool closed_ = false;
};
