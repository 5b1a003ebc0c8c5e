// The keys the game keeps in the engine's key/value settings store
// (engine::settings()), and the tool-bar slot keys. Absent keys read as 0,
// false or "".
#pragma once

namespace settingkeys {
inline constexpr const char* kTimerIndex = "timerIndex";      // int: stamina refill base time (ms)
inline constexpr const char* kTili = "tili";                  // int: stamina 0..5
inline constexpr const char* kTiliInit = "tiliInit";          // int: 1 once "tili" was initialised
inline constexpr const char* kTiliTip = "tiliTip";            // int: stamina tip state
inline constexpr const char* kNewget1 = "newget1";            // int: free-gift notices given
inline constexpr const char* kNewget2 = "newget2";
inline constexpr const char* kNewget3 = "newget3";
inline constexpr const char* kIsTip3 = "isTip3";              // bool: level tips shown
inline constexpr const char* kIsTip4 = "isTip4";
inline constexpr const char* kIsTip6 = "isTip6";
inline constexpr const char* kIsTip7 = "isTip7";
inline constexpr const char* kIsTip9 = "isTip9";
inline constexpr const char* kIsSpellBook = "isSpellBook";    // bool -> sGlobal::isTipSpellBook
inline constexpr const char* kIsFoceLeavl4 = "isFoceLeavl4";  // bool
inline constexpr const char* kIsTipHidy = "isTipHidy";        // bool
inline constexpr const char* kIsOneLeavelTwoBed = "isOneLeavelTwoBed"; // bool
inline constexpr const char* kIsFirstLead = "isfirstlead";    // int: 1 once the first-run shop lead ended
inline constexpr const char* kTipOrder = "tiporder";          // string: next loading tip number
inline constexpr const char* kToolSlot = "tool%d";            // int: tool id in slot 1..9
inline constexpr const char* kToolTem = "toolTem%d";          // int: slot of a tool id
} // namespace settingkeys

// Reads the stored flags and counters into sGlobal, as the start scene does
// before it loads the database: the gift, tip and stamina keys and
// "timerIndex"; the first time ever it sets "tili" to 5 (and "tiliInit");
// sGlobal::isfirstlead becomes set while "isfirstlead" is 0.
void loadSettings();

// Tool-bar slots 1..9.
int getToolIndex(int slot);            // tool id in the slot, 0 when empty
int getToolTemIndex(int toolId);       // slot of the tool, 0 when none
void setToolTemTag(int toolId, int slot);
// Gives the tool the lowest empty slot unless a slot already holds it or all
// nine are taken. A slot, once given, is never freed.
void setToolIndex(int toolId);
