// The daily reward overlay: the cards of the cycle, the payout and the row
// that records it.
#include "game/frontend/login_reward.h"

#include <cstdio>
#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/scene/particle_system.h"
#include "game/frontend/gain_display.h"
#include "game/overlays/mask_layer.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"
#include "game/shell/time.h"
#include "game/store/write_path.h"
#include "game/store/writers.h"

namespace {

// Shows the eight reward cards over a given layer and pays the due day once. init() builds the
// overlay and marks the cards from sGlobal::rewards; the button leads through touchEvent() to
// takeReward(), which adds money and tools to the globals, has them written, records the day and
// removes the overlay after a short show. sGlobal::rewards must hold 1 to 8 for a payout and
// becomes -1 afterwards.
const char* const kLayout = "tovelreward_1/tovelreward_1.ExportJson";

} // namespace

LoginReward::DayReward LoginReward::rewardOf(int day) {
    static constexpr DayReward kDays[8] = {{1600, 0}, {200, 8}, {300, 9}, {400, 11},
                                           {500, 10}, {600, 4}, {700, 5}, {0, 0}};
    // Day 3 gives 300 coins and tool 9. Day 8 yields zeros because takeReward() draws its amount,
    // and a day out of range yields zeros too.
    if (day < 1 || day > 8) return {0, 0};
    return kDays[day - 1];
}

LoginReward* LoginReward::ShowReward(engine::Node* layer) {
    if (!layer) return nullptr;
    auto overlay = engine::make<LoginReward>();
    if (!overlay->init(layer)) return nullptr;
    layer->addChild(overlay, 1000);
    // The caller gets a borrowed pointer: the layer owns the overlay, which removes itself after
    // the payout.
    return overlay.get();
}

LoginReward::LoginReward() = default;

bool LoginReward::init(engine::Node* layer) {
    layer_ = layer;
    // 1.
    setContentSize({960, 640});
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    addBackdrop(this, {0, 0, 0, 200});
    auto gui = engine::GuiLayer::create();
    gui_ = gui.get();
    gui_->setTouchPriority(-231);
    addChild(gui, 1);
    if (gui_->addLayout(kLayout)) {
        if (engine::Widget* get = engine::findWidgetIn(gui_, "getbt")) {
            get->setTag(0);
            get->setTouchEnabled(true);
            get->setTouchListener([this](engine::Widget* s, engine::TouchEventType t) { touchEvent(s, t); });
        }
    }
    // 2.
    auto particles = engine::ParticleSystem::create("get.plist");
    particles_ = particles.get();
    // Kept still until takeReward() restarts it at the button.
    particles_->stopSystem();
    particles_->setPosition(10, 10);
    gui_->addChild(particles, 100);
    // 3. The cards: taken days, the due day, days to come.
    const int due = sGlobal::rewards;
    if (due >= 1 && due <= 8) {
        char name[32];
        for (int i = 1; i <= 8; ++i) {
            std::snprintf(name, sizeof name, "get%d", i);
            if (engine::Widget* card = engine::findWidgetIn(gui_, name)) card->setTag(i);
            std::snprintf(name, sizeof name, "getlight%d", i);
            // With day 3 due, cards 1 and 2 get reward4.png, card 3 reward2.png and cards 4 to 8
            // reward3.png; only card 3 shows its hook.
            if (auto* light = dynamic_cast<engine::ImageView*>(engine::findWidgetIn(gui_, name)))
                light->setPicture(i < due ? "reward4.png" : i == due ? "reward2.png" : "reward3.png");
            std::snprintf(name, sizeof name, "gethook%d", i);
            if (engine::Widget* hook = engine::findWidgetIn(gui_, name)) hook->setVisible(i == due);
        }
    }
    return true;
}

void LoginReward::onEnter() {
    engine::Layer::onEnter();
    // Behind the GUI layer's -231, so the button is asked before the overlay swallows the touch.
    setTouchPriority(-228);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void LoginReward::touchEvent(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    takeReward();
}

void LoginReward::takeReward() {
    const int day = sGlobal::rewards;
    // taken_ stops a second press during the closing delay, when the overlay is still there.
    if (taken_ || day < 1 || day > 8) return;
    taken_ = true;
    // Keeps the object alive to the end of the method, even if a call below takes the overlay off
    // its parent.
    engine::RefPtr<LoginReward> keep(this);
    // 1.
    playEffect("music/lingqu.mp3");
    if (engine::Widget* get = gui_ ? engine::findWidgetIn(gui_, "getbt") : nullptr) {
        particles_->setPosition(get->position());
        get->setTouchEnabled(false);
    }
    particles_->resetSystem();
    // 2.
    if (day == 8) {
        engine::random().seed(clocktimeGetTime());
        // Gives 1 to 100, so a draw of 37 pays 370 coins. On this day the overlay goes when
        // showGain() calls back, not by the delay below.
        const int tens = static_cast<int>(engine::random().next() % 100) + 1;
        sGlobal::money += 10 * tens;
        showGain(this, tens, "moneyicon.png", 10, [this] { removeFromParent(true); });
    } else {
        DayReward reward = rewardOf(day);
        sGlobal::money += reward.money;
        // Tool 0 means none, so slot 0 of the tool counts stays untouched.
        if (reward.tool > 0) {
            sGlobal::buytoolnumber[reward.tool] += 1;
            updatetool(reward.tool);
        }
    }
    // 3.
    updatemoney();
    // 4.
    if (day != 8)
        runAction(engine::Sequence::create(
            {engine::Delay::create(1.5f), engine::CallAction::create([this] { removeFromParent(true); })}));
    // 5.
    char times[16];
    std::snprintf(times, sizeof times, "%d", day);
    // The row stores the day just taken, not the next one, and the statement runs only if it could
    // be formatted.
    if (formatsql(sGlobal::sqlstr, "update tovelloginreward set times='%s',date='%s' where rewardid='888'", times,
                  getDate()))
        runsql();
    // 6.
    sGlobal::rewards = -1;
}

void LoginReward::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("layer_", layer_);
    a.field("gui_", gui_);
    a.field("particles_", particles_);
    a.field("taken_", taken_);
}
