/*
 * Turns an entity's kind and state numbers into text. A kind is an index into a table, while a
 * state code means something different for the hero, a guard or a pickup, so the kind first
 * selects which switch reads it. The results are string literals that nobody frees, or null for a
 * number without a name, so callers test for null before printing.
 */
#include "game/actors/role_names.h"

#include "game/actors/e_enemy.h"
#include "game/actors/e_maidservant.h"
#include "game/actors/e_scarecrow.h"
#include "game/actors/hero.h"
#include "game/actors/origin.h"

namespace {

// By RoleType number; the static_asserts keep the table in step with the enum.
constexpr const char* kTypeNames[] = {
    "no_kind",         "wood_box",        "one_gate",         "wall_rift",      "two_gate",
    "three_gate",      "wall_gate",       "light",            "key",            "hero",
    "cook",            "clown",           "maidservant",      "scarecrow",      "butcher",
    "dizziness_item",  "hammer_item",     "spell_book_item",  "frozen_item",    "ruin_item",
    "eye_item",        "shoe_item",       "hide_body_item",   "unused23",       "unused24",
    "branch",          "shadow",          "bed",              "rift",           "landmine",
    "cakebomb",        "trampoline",      "one_tread",        "two_tread",      "three_tread",
    "scarecrow_shadow", "wall_tread",     "grass",            "inner_door",     "triangle_three",
    "triangle_two",    "triangle_one",    "triangle_frame",   "small_bird_prefix", "growing_ladder",
};
constexpr int kTypeCount = static_cast<int>(sizeof kTypeNames / sizeof kTypeNames[0]);
// kGrowingLadder is 44, so 45 names are required. The check compares the count alone: the order
// must follow the enum by hand, and a kind added after kGrowingLadder must take its place here.
static_assert(kTypeCount == kGrowingLadder + 1, "a RoleType without a name");

const char* heroState(int state) {
    switch (state) {
        case Hero::kIdle: return "idle";
        case Hero::kWalking: return "walking";
        case Hero::kWaiting: return "waiting";
        case Hero::kHidden: return "hidden";
        case Hero::kSwinging: return "swinging";
        case Hero::kAirborne: return "airborne";
        case Hero::kDying: return "dying";
        case Hero::kTakingOver: return "taking_over";
        case Hero::kClimbing: return "climbing";
    }
    return nullptr;
}

const char* guardState(int type, int state) {
    // The maidservant's own codes are tried first and win over a common code of the same number;
    // her other codes fall through to the common list.
    if (type == kMaidservant) {
        switch (state) {
            case eMaidservant::kWaiting: return "waiting";
            case eMaidservant::kHidden: return "hidden";
            case eMaidservant::kSpitting: return "spitting";
        }
    }
    // Teleporting is the one extra code of the scarecrow; the rest of its states use the common
    // names.
    if (type == kScarecrow && state == eScarecrow::kTeleporting) return "teleporting";
    switch (state) {
        case eEnemy::kIdle: return "idle";
        case eEnemy::kWalking: return "walking";
        case eEnemy::kRunning: return "running";
        case eEnemy::kSpotting: return "spotting";
        case eEnemy::kPacing: return "pacing";
        case eEnemy::kPeeping: return "peeping";
        case eEnemy::kMissed: return "missed";
        case eEnemy::kTurning: return "turning";
        case eEnemy::kDying: return "dying";
        case eEnemy::kTakenOver: return "taken_over";
        case eEnemy::kAppearing: return "appearing";
        case eEnemy::kCalling: return "calling";
    }
    return nullptr;
}

// Items (e_tool.cpp) and triangle pieces (triangle_fragment.cpp).
const char* pickupState(int type, int state) {
    switch (state) {
        case 0: return "bobbing";
        case 1: return "flying";
        // State 2 has a name for keys alone, so a shoe item in state 2 gives null.
        case 2: return type == kKey ? "pulled" : nullptr;
    }
    return nullptr;
}

} // namespace

const char* roleTypeName(int type) {
    // Both ends are checked before indexing: -1 and 45 give null, 44 gives "growing_ladder".
    return type >= 0 && type < kTypeCount ? kTypeNames[type] : nullptr;
}

const char* roleStateName(int type, int state) {
    if (type == kHero) return heroState(state);
    if (isEnemyType(type)) return guardState(type, state);
    // The triangle pieces run downwards in the enum, from kTriangleThree (39) to kTriangleOne
    // (41), hence the order of the bounds. The frame (42) lies outside and gets no state name.
    if (type == kKey || isItemType(type) || (type >= kTriangleThree && type <= kTriangleOne)) return pickupState(type, state);
    return nullptr;
}
