// Stamina ("tili"): at most five points, one back every 30 minutes of the
// game's clock while fewer than five are held, one spent for every level
// entered from the level grid or restarted from the pause overlay. With none
// left a revive tool is spent instead (it refills stamina to 4); without one
// the caller opens the shop at the revive tool. Main thread only.
#pragma once

// The refill check: every frame in a level and on the result overlay, and
// on the screens between levels. Counts from sGlobal::timerIndex.
void updateTimer();

// How a point was paid for.
enum class StaminaSpend {
    Spent,   // one point less
    Revived, // none left: a revive tool was spent, stamina is now 4
    Empty,   // none left and no revive tool: the action must not happen
};

// Pays for entering or restarting a level, storing what changed.
StaminaSpend spendStamina();

// Sets stamina and stores it under "tili".
void setStamina(int value);
