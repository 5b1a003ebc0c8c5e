// Stand-ins for the calls from the guards into parts of the game that are
// not built yet (see guard_hooks.h). Each logs what it skipped (once per
// process at info level, then at debug level) and does nothing else.
#include "game/actors/guard_hooks.h"

#include <set>

#include "engine/core/log.h"
#include "game/actors/origin.h"

namespace {

// `what` is always a literal, so its address names it.
void skipped(const char* what) {
    static std::set<const char*> told;
    if (told.insert(what).second)
        engine::log::info("guards: %s is not built yet, skipped", what);
    else
        engine::log::debug("guards: %s is not built yet, skipped", what);
}

} // namespace

bool bedIsBack(Origin*) {
    skipped("the bed's \"isback\" flag");
    return false;
}

bool bedIsFree(Origin*) {
    skipped("hiding in a bed");
    return false;
}

void bedSetOccupant(Origin*, Origin*) {
    skipped("the bed's occupant");
}

engine::RefPtr<Origin> makeCakebomb(GameScene*) {
    skipped("the cake bomb (eCakebomb)");
    return nullptr;
}

void recheckAchievements(GameScene*) {
    skipped("the all-achievements check (GameScene::SuccessAll)");
}
