/*
 * Keeps claim flags and a progress count together in one int, and reads them back. getAorder
 * chooses the flag bit for both isCanWin, which tests it, and markRewardTaken, which sets it, so a
 * change there alters the meaning of values already stored. achievementCounterFor stands apart: it
 * takes a whole row name such as "keys50" and points at a counter in sGlobal.
 */
#include "game/store/achievements.h"

#include <cstdint>
#include <cstring>

#include "game/shell/global.h"

// Tiers are numbered by position, so a row inserted in the middle renumbers those after it, and
// kAchievementTierCount has to follow the row count.
const AchievementTier kAchievementTiers[kAchievementTierCount] = {
    {"hitcooks", 1},          {"hitcooks", 50},          {"hitcooks", 100},
    {"hitclowns", 1},         {"hitclowns", 50},         {"hitclowns", 100},
    {"controlcooks", 20},     {"controlclowns", 50},     {"dizzinessnum", 1},
    {"dizzinessnum", 50},     {"dizzinessnum", 100},     {"lureclowns", 1},
    {"lureclowns", 50},       {"lurebutchers", 1},       {"lurebutchers", 50},
    {"luremaidservants", 1},  {"luremaidservants", 20},  {"hidebeds", 1},
    {"hidebeds", 200},        {"keys", 1},               {"keys", 50},
    {"keys", 100},            {"keys", 180},             {"passnum", 1},
    {"jointwonum", 1},        {"jointhreenum", 1},       {"joinfournum", 1},
    {"joinfivenum", 1},       {"joinsixnum", 1},         {"frozennum", 1},
    {"frozennum", 50},        {"ruinnum", 1},            {"ruinnum", 50},
    {"eyenum", 1},            {"eyenum", 50},            {"passwithouttools", 1},
    {"passwithouttools", 50}, {"successwithchallenges", 1}, {"successwithchallenges", 50},
    {"successwithall", 1},    {"findthing", 1},          {"findthing", 10},
    {"findthing", 25},        {"accshoe", 1},            {"accshoe", 50},
    {"accshoe", 100},         {"hidebody", 1},           {"hidebody", 50},
    {"hidebody", 100},        {"revive", 1},             {"revive", 50},
    {"revive", 100},          {"adsorb", 1},             {"adsorb", 50},
};

namespace {

// Whole names are compared, so "keys" matches but "keys50" does not.
bool isOneOf(const char* family, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (std::strcmp(family, n) == 0) return true;
    return false;
}

} // namespace

// Bits are given from the top down: for "keys", 1 gives 31, 50 gives 30, 100 gives 29 and 180
// gives 28. A threshold not listed for its family gets 31.
int getAorder(const char* family, int threshold) {
    if (!family) return 31;
    if (isOneOf(family, {"hitcooks", "hitclowns", "dizzinessnum", "lurebutchers", "keys",
                         "frozennum", "ruinnum", "eyenum", "passwithouttools", "accshoe",
                         "hidebody", "revive"})) {
        switch (threshold) {
        case 50: return 30;
        case 100: return 29;
        case 180: return 28;
        default: return 31;
        }
    }
    if (std::strcmp(family, "luremaidservants") == 0) return threshold == 20 ? 30 : 31;
    if (std::strcmp(family, "hidebeds") == 0) return threshold == 200 ? 30 : 31;
    if (isOneOf(family, {"successwithchallenges", "adsorb"})) {
        if (threshold == 50) return 30;
        if (threshold == 90) return 29;
        return 31;
    }
    if (std::strcmp(family, "findthing") == 0) {
        if (threshold == 10) return 30;
        if (threshold == 25) return 29;
        return 31;
    }
    // "controlcooks", "controlclowns", "passnum", the "join..." families,
    // "successwithall" and any other name.
    return 31;
}

// The mask drops the flags before the division, and the threshold check keeps zero out of it. A
// "keys" value with counter 120 and bit 31 set fails for 1, whose flag is taken, passes for 50 at
// 240 percent with bit 30 clear, and fails for 180 at 66. The percentage is cut, not rounded: 199
// of 200 gives 99.
bool isCanWin(int value, const char* family, int threshold) {
    if (threshold <= 0) return false;
    float counter = static_cast<float>(value & kAchievementCounterMask);
    int percent = static_cast<int>(counter / static_cast<float>(threshold) * 100.0f);
    // Unsigned, since bit 31 is the sign bit of an int.
    uint32_t bit = 1u << getAorder(family, threshold);
    return percent >= 100 && (static_cast<uint32_t>(value) & bit) == 0;
}

// The counter is untouched, and setting the flag again has no effect. Counter 120 with the 50 tier
// of "keys" claimed becomes 1073741944. Whether the tier was reached is left to isCanWin.
int markRewardTaken(int value, const char* family, int threshold) {
    uint32_t bit = 1u << getAorder(family, threshold);
    return static_cast<int>(static_cast<uint32_t>(value) | bit);
}

int* achievementCounterFor(const char* rowName) {
    if (!rowName) return nullptr;
    struct Rule {
        const char* text;
        bool exact;
        int* counter;
    };
    static const Rule rules[] = {
        {"hitcooks", false, &sGlobal::hitcooks},
        {"hitclowns", false, &sGlobal::hitclowns},
        {"controlcooks", false, &sGlobal::controlcooks},
        {"controlclowns", false, &sGlobal::controlclowns},
        {"dizzinessnum", false, &sGlobal::dizzinessnum},
        {"lurebutchers", false, &sGlobal::lurebutchers},
        {"lureclowns", false, &sGlobal::lureclowns},
        {"luremaidservants", false, &sGlobal::luremaidservants},
        {"hidebeds", false, &sGlobal::hidebeds},
        {"keys", false, &sGlobal::keys},
        {"passnum1", true, &sGlobal::passnum},
        {"jointwonum1", true, &sGlobal::jointwonum},
        {"jointhreenum1", true, &sGlobal::jointhreenum},
        {"joinfournum1", true, &sGlobal::joinfournum},
        {"joinfivenum1", true, &sGlobal::joinfivenum},
        {"joinsixnum1", true, &sGlobal::joinsixnum},
        {"frozennum", false, &sGlobal::frozennum},
        {"ruinnum", false, &sGlobal::ruinnum},
        {"passwithouttools", false, &sGlobal::passwithouttools},
        {"successwithchallenges", false, &sGlobal::successwithchallenges},
        {"successwithall1", true, &sGlobal::successwithall},
        {"findthing", false, &sGlobal::findthingnum},
        {"accshoe", false, &sGlobal::accshoenum},
        {"hidebody", false, &sGlobal::hidebodynum},
        {"revive", false, &sGlobal::revivenum},
        {"adsorb", false, &sGlobal::adsorbnum},
    };
    // Substring rules let "keys1" and "keys180" share one counter, while "passnum" without its 1
    // matches nothing. The pointer leads to the live counter, so a write through it changes
    // sGlobal.
    for (const Rule& r : rules) {
        bool match = r.exact ? std::strcmp(rowName, r.text) == 0 : std::strstr(rowName, r.text) != nullptr;
        if (match) return r.counter;
    }
    return nullptr;
}
