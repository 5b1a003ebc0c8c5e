// Loading a level: the map, 60 entities from its "role" group and the HUD.
#include <benchmark/benchmark.h>

#include "bench/game_level_support.h"

static void BM_LoadLevel(benchmark::State& state) {
    std::string root = writeBenchMap(60);
    resetBenchEngine(root);
    for (auto _ : state) {
        auto scene = GameScene::create();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene->ReleaseAll();
        scene = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);
