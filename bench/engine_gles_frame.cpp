// One 960 x 640 frame of a level-like scene - a full tile layer, a sparse
// one, about 150 sprites (some flipped, a few turned, half of them in a
// sprite batch) and a HUD label - drawn by the GLES renderer on Mesa's
// software GL (an EGL pbuffer without a display; each frame waits for GL to
// finish, as a swap would), and the same scene drawn by the SDL software
// renderer in the same run. Counters: draw calls (GLES) and geometry calls
// (SDL) per frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "bench/frame_scene.h"
#include "engine/backend/gles/egl_offscreen.h"
#include "engine/backend/gles/gles_renderer.h"
#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/director/director.h"

namespace {

using namespace engine;

void BM_GlesFrame960x640(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); // Mesa's software rasterizer even where there is a GPU
    benchframe::Level level("tovel-bench-gles-frame");
    std::string why;
    auto surface = gles::EglOffscreen::create(960, 640, &why);
    if (!level.ok() || !surface) {
        state.SkipWithError(level.ok() ? why.c_str() : "cannot write the pictures");
        return;
    }
    auto renderer = std::make_unique<gles::GlesRenderer>();
    renderer->setOutputSize(960, 640);
    director().setRenderer(renderer.get());
    if (!level.start()) {
        state.SkipWithError("the map did not load");
        return;
    }
    const uint64_t before = renderer->stats().drawCalls;
    for (auto _ : state) {
        director().tick();
        glFinish();
    }
    state.counters["draw_calls_per_frame"] = static_cast<double>(renderer->stats().drawCalls - before) /
                                             static_cast<double>(state.iterations());
    state.SetLabel(surface->rendererName());
    director().reset();
    director().setRenderer(nullptr);
    renderer.reset(); // with its context current
}
BENCHMARK(BM_GlesFrame960x640)->Unit(benchmark::kMillisecond);

void BM_SdlSoftwareFrame960x640(benchmark::State& state) {
    benchframe::Level level("tovel-bench-gles-sdl-frame");
    std::string why;
    auto canvas = sdl::SdlCanvas::createOffscreen(960, 640, &why);
    if (!level.ok() || !canvas) {
        state.SkipWithError(level.ok() ? why.c_str() : "cannot write the pictures");
        return;
    }
    sdl::SdlRenderer renderer(canvas->renderer());
    director().setRenderer(&renderer);
    if (!level.start()) {
        state.SkipWithError("the map did not load");
        return;
    }
    const uint64_t before = renderer.stats().geometryCalls;
    for (auto _ : state) director().tick();
    state.counters["geometry_calls_per_frame"] = static_cast<double>(renderer.stats().geometryCalls - before) /
                                                 static_cast<double>(state.iterations());
    director().reset();
    director().setRenderer(nullptr);
}
BENCHMARK(BM_SdlSoftwareFrame960x640)->Unit(benchmark::kMillisecond);

} // namespace
