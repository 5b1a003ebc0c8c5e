/*
 * Keeps one process-wide record of failed saves: the first problem, the distinct causes and a
 * total, all changed under one mutex. An atomic flag tells whether anything is recorded, so
 * polling takes no lock while there is nothing to tell.
 */
#include "game/store/save_status.h"

#include <atomic>
#include <mutex>
#include <set>

#include "engine/core/log.h"

namespace store {
namespace {

struct Status {
    std::mutex mutex;
    std::atomic<bool> any{false};
    std::optional<SaveProblem> first; // guarded by mutex
    std::set<std::string> causes;     // guarded by mutex
    unsigned long long count = 0;     // guarded by mutex
};

Status& status() {
    static Status* s = new Status; // writer threads may report while the process exits
    return *s;
}

} // namespace

void reportSaveProblem(const std::string& cause, const std::string& path) {
    Status& s = status();
    bool fresh;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.count;
        // insert tells whether the cause is new. Deciding this under the lock lets just one of
        // several threads log it; the logging itself waits until the lock is released.
        fresh = s.causes.insert(cause).second;
        if (!s.first) s.first = SaveProblem{cause, path};
        s.any.store(true, std::memory_order_release);
    }
    if (fresh)
        engine::log::error("progress cannot be saved to %s: %s (further failures for this reason are "
                           "not logged)",
                           path.c_str(), cause.c_str());
}

std::optional<SaveProblem> firstSaveProblem() {
    Status& s = status();
    if (!s.any.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard<std::mutex> lock(s.mutex);
    // May still be empty if clearSaveProblems ran between the flag test and the lock.
    return s.first;
}

unsigned long long saveProblemCount() {
    Status& s = status();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.count;
}

void clearSaveProblems() {
    Status& s = status();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.first.reset();
    // With the causes forgotten, a repeated cause is logged again.
    s.causes.clear();
    s.count = 0;
    s.any.store(false, std::memory_order_release);
}

} // namespace store
