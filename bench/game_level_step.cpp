// One frame of a running level with 60 entities in `collisions`, in clusters
// of three that overlap: the overlap pass (quadratic), the logic pass and the
// rest of the frame's checks.
#include <benchmark/benchmark.h>

#include "bench/game_level_support.h"
#include "engine/scene/scene.h"

static void BM_WorldStep(benchmark::State& state) {
    std::string root = writeBenchMap(static_cast<int>(state.range(0)));
    resetBenchEngine(root);
    auto layer = GameScene::create();
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    if (collisions.size() < static_cast<size_t>(state.range(0))) {
        state.SkipWithError("entities were not built");
        return;
    }
    for (auto _ : state) layer->update(1.0f / 60);
    state.counters["entities"] = static_cast<double>(collisions.size());
    layer->ReleaseAll();
}
BENCHMARK(BM_WorldStep)->Arg(60)->Unit(benchmark::kMicrosecond);
