// Stand-ins for the calls into features that are not built yet (see
// pending_hooks.h). Each logs what it skipped (once per process at info
// level, then at debug level, so a running level does not flood the log)
// and does nothing else. A feature that is built defines its calls in its
// own file, and their stand-ins are deleted here.
#include "game/level/pending_hooks.h"

#include <set>

#include "engine/core/log.h"
#include "game/shell/global.h"

namespace {

// `what` is always a literal, so its address names it.
void skipped(const char* what) {
    // The most recent calls only: a long play must not grow the record.
    std::vector<std::string>& calls = pendingHookCalls();
    if (calls.size() >= 256) calls.erase(calls.begin());
    calls.emplace_back(what);
    static std::set<const char*> told;
    if (told.insert(what).second)
        engine::log::info("level: not built yet, skipped: %s", what);
    else
        engine::log::debug("level: not built yet, skipped: %s", what);
}

} // namespace

std::vector<std::string>& pendingHookCalls() {
    static std::vector<std::string> calls;
    return calls;
}
