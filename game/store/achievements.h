// Achievement values and tiers. A family's value is one signed 32-bit number
// stored in every row of the family: bits 0-15 the progress counter, bits
// 28-31 the reward-taken flags of its tiers (bit 31 set makes it negative;
// it is written and read as a negative decimal). The start screen's badge,
// the achievements overlay and the loader all use these functions.
#pragma once

#include <string>

struct AchievementTier {
    const char* family;
    int threshold;
    std::string name() const { return family + std::to_string(threshold); } // "keys50"
};

// The 54 tiers in seed order; tier n (1..54) is kAchievementTiers[n - 1].
inline constexpr int kAchievementTierCount = 54;
extern const AchievementTier kAchievementTiers[kAchievementTierCount];

inline constexpr int kAchievementCounterMask = 0xFFFF;

// The bit (28..31) of a tier's reward-taken flag.
int getAorder(const char* family, int threshold);

// Whether the tier can be claimed with the family's value: the counter has
// reached the threshold, tested as a whole percentage in single precision
// (int(counter / threshold * 100) >= 100), and its bit is clear.
bool isCanWin(int value, const char* family, int threshold);

// The value with the tier's reward-taken bit set.
int markRewardTaken(int value, const char* family, int threshold);

// The sGlobal counter that a stored row loads into, or null for a row that
// loads into nothing ("eyenum" rows, unknown names). First matching rule
// wins; most rules match a name containing the family, the single-tier
// families ("passnum1", "jointwonum1" ... "successwithall1") match exactly.
int* achievementCounterFor(const char* rowName);
