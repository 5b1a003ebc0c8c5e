#include "app/headless/frame_runner.h"

#include "engine/director/director.h"

namespace headless {

FrameRun runFrames(host::TapPlayer& taps, uint64_t maxFrames, const std::function<bool()>& stop) {
    FrameRun run;
    engine::Director& director = engine::director();
    while (run.frames < maxFrames) {
        taps.beforeFrame(run.frames + 1, director.input());
        director.tick();
        ++run.frames;
        if (stop && stop()) {
            run.stopped = true;
            break;
        }
    }
    return run;
}

} // namespace headless
