/*
 * Keeps one process-wide atomic flag that sealProcess sets and nothing here clears again.
 */
#include "engine/core/process_seal.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<bool>& sealed() {
    static std::atomic<bool> flag{false};
    return flag;
}

} // namespace

void sealProcess() { sealed().store(true); }

bool isProcessSealed() { return sealed().load(std::memory_order_relaxed); }

} // namespace engine
