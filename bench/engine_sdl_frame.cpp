// One 960 x 640 frame of a level-like scene (bench/frame_scene.h) drawn by
// SDL's software renderer offscreen. Goal: under 4 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/frame_scene.h"
#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/director/director.h"

namespace {

using namespace engine;

void BM_SoftwareFrame960x640(benchmark::State& state) {
    // Declared first so it is destroyed last: the asset folder is removed only after the renderer
    // and canvas are gone.
    benchframe::Level level("tovel-bench-sdl-frame");
    std::string why;
    auto canvas = sdl::SdlCanvas::createOffscreen(960, 640, &why);
    if (!level.ok() || !canvas) {
        // When both setups fail, the picture error is the one reported.
        state.SkipWithError(level.ok() ? why.c_str() : "cannot write the pictures");
        return;
    }
    sdl::SdlRenderer renderer(canvas->renderer());
    director().setRenderer(&renderer);
    if (!level.start()) {
        state.SkipWithError("the map did not load");
        return;
    }
    for (auto _ : state) director().tick();
    // Level::start() has already run one tick on this renderer, so 100 timed iterations are
    // divided as 101 frames.
    state.counters["geometry_calls_per_frame"] =
        static_cast<double>(renderer.stats().geometryCalls) / static_cast<double>(state.iterations() + 1);
    director().reset();
    // The renderer is a local, so the director must drop its address before this function returns.
    director().setRenderer(nullptr);
}
BENCHMARK(BM_SoftwareFrame960x640)->Unit(benchmark::kMillisecond);

} // namespace
