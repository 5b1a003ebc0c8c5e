// The start screen's loading sequence, frame by frame, on the shipped asset
// pack and a fresh data directory, drawn by SDL's software renderer
// offscreen at 960 x 640: logo, strings and settings, the loading screen,
// the 40 pictures, the armature, the database (its thread), the sheets, the
// animations, up to the title's first frame. Goal: no frame over 16.7 ms.
// Reported: the slowest frame and the loading step it ran, the mean frame.
// Loading happens once per process, so this runs once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/clock.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "game/frontend/start_scene.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/store/database.h"
#include "game/store/write_path.h"

namespace {

void BM_StartScreenLoading(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto canvas = engine::sdl::SdlCanvas::createOffscreen(960, 640, &error);
    if (!canvas) {
        state.SkipWithError(("no offscreen canvas: " + error).c_str());
        return;
    }
    engine::sdl::SdlRenderer renderer(canvas->renderer());
    const std::string data = (std::filesystem::temp_directory_path() / "tovel-bench-loading/").string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::files().setAssetRoot(TOVEL_ASSET_DIR);
    engine::files().setWritablePath(data);
    engine::setSettings(std::make_shared<engine::SettingsStore>(data + "settings.ini"));
    engine::setClock(std::make_shared<engine::VirtualClock>());
    engine::setAudio(std::make_shared<engine::RecordingAudio>());
    std::snprintf(sGlobal::writepath, sizeof sGlobal::writepath, "%s", data.c_str());
    sGlobal::screenx = 960;
    sGlobal::screeny = 640;
    startsqlthread();
    engine::director().setRenderer(&renderer);

    double slowest = 0, total = 0, slowestLoading = 0;
    int slowestStep = 0, slowestLoadingStep = 0, frames = 0;
    for (auto _ : state) {
        StartScene_loadprocess.store(1);
        auto scene = StartScene::scene();
        auto* layer = dynamic_cast<StartScene*>(scene->children().front().get());
        engine::director().runWithScene(scene);
        // Up to and including the title's first frame (it builds the title).
        while (!layer->titleBuilt() && frames < 100000) {
            // A background load's wait is not a frame's cost: on a device the
            // frames go on meanwhile.
            engine::mainQueue().waitForBackgroundWork();
            const int step = StartScene_loadprocess.load();
            const auto t0 = std::chrono::steady_clock::now();
            engine::director().tick();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
            total += ms;
            if (ms > slowest) {
                slowest = ms;
                slowestStep = step;
            }
            if (step < StartScene::kTitleStep && ms > slowestLoading) {
                slowestLoading = ms;
                slowestLoadingStep = step;
            }
        }
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["slowest_step"] = slowestStep;
    // The same without the title's first frame (step 12, which builds it).
    state.counters["slowest_loading_frame_ms"] = slowestLoading;
    state.counters["slowest_loading_step"] = slowestLoadingStep;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
    state.counters["frames"] = frames;
    engine::director().reset();
    engine::director().setRenderer(nullptr);
    drain_sql(10000);
    stopsqlthread();
    closedb();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartScreenLoading)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
