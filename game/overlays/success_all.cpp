// The all-achievements check. It compares the progress part of every
// counter, so reward-taken flags never keep it from answering true; once
// the tier is reached its counter is 1 and stays non-zero, and the check
// never answers true again in this installation.
#include "game/level/game_scene.h"
#include "game/shell/global.h"
#include "game/store/achievements.h"
#include "game/store/writers.h"

namespace {

int progress(int value) {
    return value & kAchievementCounterMask;
}

bool everyFamilyReached() {
    struct Need {
        const int* counter;
        int above; // the progress must be greater than this
    };
    const Need needs[] = {
        {&sGlobal::hitcooks, 99},         {&sGlobal::hitclowns, 99},      {&sGlobal::controlcooks, 19},
        {&sGlobal::controlclowns, 49},    {&sGlobal::dizzinessnum, 99},   {&sGlobal::lurebutchers, 49},
        {&sGlobal::luremaidservants, 19}, {&sGlobal::hidebeds, 199},      {&sGlobal::keys, 179},
        {&sGlobal::frozennum, 49},        {&sGlobal::eyenum, 49},         {&sGlobal::passwithouttools, 49},
        {&sGlobal::successwithchallenges, 89}, {&sGlobal::findthingnum, 24}, {&sGlobal::accshoenum, 99},
        {&sGlobal::hidebodynum, 99},      {&sGlobal::revivenum, 99},      {&sGlobal::adsorbnum, 49},
    };
    for (const Need& n : needs)
        if (progress(*n.counter) <= n.above) return false;
    // The single-tier families: every level opened, every world entered.
    for (const int* once : {&sGlobal::passnum, &sGlobal::jointwonum, &sGlobal::jointhreenum, &sGlobal::joinfournum,
                            &sGlobal::joinfivenum, &sGlobal::joinsixnum})
        if (progress(*once) != 1) return false;
    return true;
}

} // namespace

bool GameScene::SuccessAll() {
    if (sGlobal::successwithall != 0 || !everyFamilyReached()) return false;
    sGlobal::successwithall = 1;
    updateachievement("successwithall", sGlobal::successwithall);
    achievementqueue.push_back(40);
    return true;
}
