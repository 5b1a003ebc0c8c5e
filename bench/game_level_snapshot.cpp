// Taking and restoring a level snapshot (game/level/level_snapshot.h) on
// shipped levels of world 1, with the built asset pack's pictures and
// animations, 300 frames into the level: guards on patrol, actions running.
#include <benchmark/benchmark.h>

#include "bench/game_level_support.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/scene.h"
#include "game/level/level_snapshot.h"

namespace {

// Builds level n and runs it 300 frames; null when it could not be built.
engine::RefPtr<GameScene> startLevel(int n) {
    resetBenchEngine(TOVEL_ASSET_DIR);
    engine::spriteFrames().addSpriteSheet("role.plist", "role.png");
    engine::animations().addAnimationFile("animations.plist");
    sGlobal::level = n;
    sGlobal::bigworldnum = 0;
    sGlobal::smallnum = n - 1;
    auto layer = GameScene::create();
    if (!layer || !person) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    for (int i = 0; i < 300; ++i) engine::director().tick();
    return layer;
}

void BM_TakeLevelSnapshot(benchmark::State& state) {
    auto layer = startLevel(static_cast<int>(state.range(0)));
    if (!layer) {
        state.SkipWithError("the level was not built (is the asset pack built?)");
        return;
    }
    LevelSnapshot s;
    for (auto _ : state) {
        s = takeLevelSnapshot();
        benchmark::DoNotOptimize(s);
    }
    state.counters["objects"] = static_cast<double>(s.objectCount());
    state.counters["bytes"] = static_cast<double>(s.byteSize());
    layer->ReleaseAll();
}

void BM_RestoreLevelSnapshot(benchmark::State& state) {
    auto layer = startLevel(static_cast<int>(state.range(0)));
    if (!layer) {
        state.SkipWithError("the level was not built (is the asset pack built?)");
        return;
    }
    LevelSnapshot s = takeLevelSnapshot();
    for (auto _ : state) {
        // One frame on, then back: the restore has real work to do.
        state.PauseTiming();
        engine::director().tick();
        state.ResumeTiming();
        if (!restoreLevelSnapshot(s)) state.SkipWithError("the snapshot did not restore");
    }
    state.counters["objects"] = static_cast<double>(s.objectCount());
    layer->ReleaseAll();
}

} // namespace

BENCHMARK(BM_TakeLevelSnapshot)->DenseRange(1, 15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreLevelSnapshot)->DenseRange(1, 15)->Unit(benchmark::kMicrosecond);
