// The headless frame loop: fixed frames of the director's interval (1/60 s
// on the virtual clock), a tap script fed before each.
#pragma once

#include <cstdint>
#include <functional>

#include "app/host/tap_script.h"

namespace headless {

struct FrameRun {
    uint64_t frames = 0;  // ticks run
    bool stopped = false; // stop() ended the run
};

// Runs up to maxFrames ticks (frames 1, 2, ...), feeding `taps` before
// each; stops after the first frame where stop() holds.
FrameRun runFrames(host::TapPlayer& taps, uint64_t maxFrames, const std::function<bool()>& stop = {});

} // namespace headless
