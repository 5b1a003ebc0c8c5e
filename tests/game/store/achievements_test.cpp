/*
 * Checks the rules that let one int hold both an achievement's count and its claimed rewards. The
 * low 16 bits are the count, and a high bit chosen from family and threshold marks a tier's reward
 * as taken. The claim test depends on that bit choice, and the last test checks which sGlobal
 * counter a stored row's name leads to.
 */
#include <gtest/gtest.h>

#include "game/shell/global.h"
#include "game/store/achievements.h"

// Bit 31 is the fallback, also for an unknown family. Thresholds don't map to bits uniformly: 50
// gives bit 30 for "keys" but 31 for "findthing", whose 10 and 25 take 30 and 29.
TEST(Achievements, TierBitRule) {
    struct Case {
        const char* family;
        int threshold;
        int bit;
    } cases[] = {
        {"hitcooks", 1, 31},  {"hitcooks", 50, 30},   {"keys", 100, 29},  {"keys", 180, 28},
        {"revive", 7, 31},    {"controlcooks", 20, 31}, {"passnum", 1, 31}, {"successwithall", 1, 31},
        {"luremaidservants", 20, 30}, {"luremaidservants", 1, 31}, {"hidebeds", 200, 30},
        {"hidebeds", 50, 31}, {"adsorb", 50, 30},      {"successwithchallenges", 90, 29},
        {"findthing", 10, 30}, {"findthing", 25, 29},  {"findthing", 50, 31},
        {"lureclowns", 50, 31}, {"nosuchfamily", 50, 31},
    };
    for (const Case& c : cases) EXPECT_EQ(getAorder(c.family, c.threshold), c.bit) << c.family << c.threshold;
    // Every seeded tier of a family has its own bit.
    // ("lureclowns" has two tiers and one bit: the rule gives it none of its own.)
    for (int i = 0; i < kAchievementTierCount; ++i) {
        // Starting at i + 1 compares each pair once and no tier with itself. Tiers of different
        // families may share a bit, so such pairs are skipped.
        for (int j = i + 1; j < kAchievementTierCount; ++j) {
            const AchievementTier& a = kAchievementTiers[i];
            const AchievementTier& b = kAchievementTiers[j];
            // Wrapping one side in std::string compares the text; two bare C strings would compare
            // addresses.
            if (std::string(a.family) != b.family || std::string(a.family) == "lureclowns") continue;
            EXPECT_NE(getAorder(a.family, a.threshold), getAorder(b.family, b.threshold))
                << a.name() << " " << b.name();
        }
    }
}

// A tier is claimable when the count has reached its threshold and its own bit is clear. 0x10000 |
// 5 is 65541 as a whole but counts as 5, so it misses 50. A threshold of 0 is refused whatever the
// count.
TEST(Achievements, ClaimTest) {
    const int bit30 = 1 << 30;
    // Bit 31 is the sign bit, so a value with this reward taken is negative; the count must still
    // come from the low bits.
    const int bit31 = static_cast<int>(0x80000000u);
    struct Case {
        int value;
        const char* family;
        int threshold;
        bool claimable;
    } cases[] = {
        {60, "keys", 1, true},   {60, "keys", 50, true}, {60, "keys", 100, false}, {60, "keys", 180, false},
        {49, "keys", 50, false}, {50, "keys", 50, true},
        {60 | bit30, "keys", 50, false},     // taken
        {60 | bit30, "keys", 1, true},       // another tier's bit
        {1 | bit31, "keys", 1, false},       // negative value, bit 31 taken
        {0x10000 | 5, "keys", 50, false},    // only bits 0-15 count
        {200, "hidebeds", 200, true},
        {5, "keys", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isCanWin(c.value, c.family, c.threshold), c.claimable) << c.value << " " << c.family << c.threshold;
    // Marking adds the tier's bit and keeps the count of 60.
    EXPECT_EQ(markRewardTaken(60, "keys", 50), 60 | bit30);
    EXPECT_FALSE(isCanWin(markRewardTaken(60, "keys", 50), "keys", 50));
}

TEST(Achievements, StoredRowsLoadIntoTheirCounters) {
    struct Case {
        const char* row;
        // The address of the expected counter, or null where the row has none: "passnum1" has one,
        // "passnum2" doesn't.
        int* counter;
    } cases[] = {
        {"hitcooks50", &sGlobal::hitcooks},         {"controlcooks20", &sGlobal::controlcooks},
        {"controlclowns50", &sGlobal::controlclowns}, {"lureclowns1", &sGlobal::lureclowns},
        {"luremaidservants20", &sGlobal::luremaidservants}, {"keys180", &sGlobal::keys},
        {"passnum1", &sGlobal::passnum},             {"passnum2", nullptr},
        {"joinsixnum1", &sGlobal::joinsixnum},       {"successwithall1", &sGlobal::successwithall},
        {"successwithchallenges50", &sGlobal::successwithchallenges},
        {"findthing25", &sGlobal::findthingnum},     {"hidebody100", &sGlobal::hidebodynum},
        {"hidebeds200", &sGlobal::hidebeds},         {"eyenum50", nullptr},
        {"adsorb1", &sGlobal::adsorbnum},            {"revive50", &sGlobal::revivenum},
    };
    for (const Case& c : cases) EXPECT_EQ(achievementCounterFor(c.row), c.counter) << c.row;
    for (const AchievementTier& t : kAchievementTiers) {
        // This family has no counter, as the "eyenum50" case above expects; every other seeded
        // tier must lead to one.
        if (std::string(t.family) == "eyenum") continue;
        EXPECT_NE(achievementCounterFor(t.name().c_str()), nullptr) << t.name();
    }
}
