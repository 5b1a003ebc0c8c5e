#include "app/headless/frame_runner.h"

#include "engine/core/task_queue.h"
#include "engine/director/director.h"

namespace headless {

FrameRun runFrames(host::TapPlayer& taps, uint64_t maxFrames, const std::function<bool()>& stop) {
    FrameRun run;
    engine::Director& director = engine::director();
    while (run.frames < maxFrames) {
        // Loads running in the background answer before the next frame, so
        // a run from the start screen repeats frame for frame.
        engine::mainQueue().waitForBackgroundWork();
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
