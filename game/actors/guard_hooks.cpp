// Stand-ins for the calls from the guards into features that are not built
// yet (see guard_hooks.h). Each logs what it skipped (once per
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

void recheckAchievements(GameScene*) {
    skipped("the all-achievements check (GameScene::SuccessAll)");
}
