/*
 * Copies stored settings into sGlobal at load time and keeps the tool slots directly in the
 * settings store. A tool's place is stored twice, as slot to tool and as tool to slot;
 * setToolIndex writes both, while setToolTemTag alone changes only the second.
 */
#include "game/store/settings_keys.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "game/shell/global.h"

namespace {

// Holds 31 characters; a longer key would be cut, and two cut keys could become the same.
std::string keyFor(const char* pattern, int n) {
    char key[32];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

} // namespace

void loadSettings() {
    engine::SettingsStore& s = engine::settings();
    sGlobal::newget1 = s.getInt(settingkeys::kNewget1);
    sGlobal::newget2 = s.getInt(settingkeys::kNewget2);
    sGlobal::newget3 = s.getInt(settingkeys::kNewget3);
    sGlobal::tiliTip = s.getInt(settingkeys::kTiliTip);
    sGlobal::isTip9 = s.getBool(settingkeys::kIsTip9);
    sGlobal::isTip7 = s.getBool(settingkeys::kIsTip7);
    sGlobal::isTip3 = s.getBool(settingkeys::kIsTip3);
    sGlobal::isTip4 = s.getBool(settingkeys::kIsTip4);
    sGlobal::isTip6 = s.getBool(settingkeys::kIsTip6);
    sGlobal::isTipSpellBook = s.getBool(settingkeys::kIsSpellBook);
    sGlobal::isFoceLeavl4 = s.getBool(settingkeys::kIsFoceLeavl4);
    sGlobal::timerIndex = s.getInt(settingkeys::kTimerIndex);
    sGlobal::isTipHidy = s.getBool(settingkeys::kIsTipHidy);
    sGlobal::isOneLeavelTwoBed = s.getBool(settingkeys::kIsOneLeavelTwoBed);
    // The marker makes this a one-time gift: tili that later drops to 0 is not refilled to 5. It
    // must come before the read below, so the first run sees 5.
    if (s.getInt(settingkeys::kTiliInit) == 0) {
        s.setInt(settingkeys::kTili, 5);
        s.setInt(settingkeys::kTiliInit, 1);
    }
    sGlobal::tili = s.getInt(settingkeys::kTili);
    if (s.getInt(settingkeys::kIsFirstLead) == 0) sGlobal::isfirstlead = true;
}

int getToolIndex(int slot) {
    return engine::settings().getInt(keyFor(settingkeys::kToolSlot, slot));
}

int getToolTemIndex(int toolId) {
    return engine::settings().getInt(keyFor(settingkeys::kToolTem, toolId));
}

void setToolTemTag(int toolId, int slot) {
    engine::settings().setInt(keyFor(settingkeys::kToolTem, toolId), slot);
}

void setToolIndex(int toolId) {
    int freeSlot = 0;
    // Looks through all nine slots before writing, since the tool may sit behind a gap. With slots
    // 4, 0, 7, adding 7 changes nothing and adding 5 fills slot 2.
    for (int slot = 1; slot <= 9; ++slot) {
        int held = getToolIndex(slot);
        if (held == toolId) return;
        if (held == 0 && freeSlot == 0) freeSlot = slot;
    }
    // With all nine slots taken the tool is not placed and nothing is written.
    if (freeSlot == 0) return;
    engine::log::info("uuuu   numberIndex  %d   _id   %d", freeSlot, toolId);
    engine::settings().setInt(keyFor(settingkeys::kToolSlot, freeSlot), toolId);
    setToolTemTag(toolId, freeSlot);
}
