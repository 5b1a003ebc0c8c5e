/*
 * Keeps the stamina count, hands points back by the clock, takes them as payment and draws them as
 * icons on the HUD. Refills and payments both go through setStamina, so sGlobal::tili and the
 * stored setting change together. A refill redraws the icons during a level; spendStamina does
 * not, which leaves that to its caller.
 */
#include "game/overlays/stamina.h"

#include <cstdint>

#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/services/settings.h"
#include "game/level/game_scene.h"
#include "game/shell/global.h"
#include "game/shell/time.h"
#include "game/store/settings_keys.h"
#include "game/store/writers.h"

namespace {

constexpr int kMaxStamina = 5;
// The test uses <=, so 1799999 ms is still too early and 1800000 ms, exactly 30 minutes, gives the
// point.
constexpr uint32_t kRefillMs = 1799999; // a refill needs more than this
constexpr int kReviveTool = 11;
constexpr int kIconTag = 10000;
const char* const kIconName = "tiliicon";

} // namespace

void setStamina(int value) {
    sGlobal::tili = value;
    engine::settings().setInt(settingkeys::kTili, value);
}

void updateTimer() {
    int now = clocktimeGetTime();
    // Subtracting as unsigned keeps the elapsed time right when the int clock wraps past its
    // maximum.
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(sGlobal::timerIndex) <= kRefillMs) return;
    // Restarting from now means one call gives at most one point: 65 minutes since the last
    // restart still bring one.
    sGlobal::timerIndex = now;
    if (sGlobal::tili >= kMaxStamina) return; // the clock restarts without a refill
    setStamina(sGlobal::tili + 1);
    if (sGlobal::isPGame && GameScene::pGame) GameScene::pGame->refreshTiliValue();
}

StaminaSpend spendStamina() {
    if (sGlobal::tili >= 1) {
        setStamina(sGlobal::tili - 1);
        return StaminaSpend::Spent;
    }
    if (sGlobal::buytoolnumber[kReviveTool] < 1) return StaminaSpend::Empty;
    sGlobal::revivenum += 1;
    updateachievement("revive", sGlobal::revivenum);
    sGlobal::buytoolnumber[kReviveTool] -= 1;
    setStamina(4);
    updatealltool();
    return StaminaSpend::Revived;
}

void GameScene::refreshTiliValue() {
    if (!uilayer) return;
    // Only the icons of the last redraw: other widgets of the HUD use tags
    // in the same range.
    std::vector<engine::RefPtr<engine::Node>> children = uilayer->children();
    // Walks a copy, because removeFromParent changes the HUD's own child list.
    for (const auto& child : children)
        if (child->name() == kIconName) child->removeFromParent(true);
    int count = sGlobal::tili < 0 ? 0 : sGlobal::tili;
    for (int i = 0; i < count; ++i) {
        auto icon = engine::ImageView::create("tili.png");
        engine::Size pic = icon->contentSize();
        icon->setName(kIconName);
        icon->setScale(0.6f);
        icon->setAnchorPoint({0, 0});
        icon->setTag(kIconTag + i);
        icon->setPosition(sGlobal::mapw / 5 - 115 + static_cast<float>(i) * (pic.width - 8) + 20,
                          sGlobal::maph - 65 - pic.height + 13);
        uilayer->addWidget(icon);
    }
}
