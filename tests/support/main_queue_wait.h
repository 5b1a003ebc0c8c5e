// Tests that wait for work coming back from another thread drain the
// main-thread task queue on the test's own thread until the answer is there.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/task_queue.h"

namespace testsupport {

// Drains engine::mainQueue() until done() holds; false when `limit` passes
// first. The limit only guards against a hang: keep it generous.
inline bool drainMainQueueUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (engine::mainQueue().drain() > 0) continue;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
