// One world step of the shipped levels that teach the plates, gates, boxes
// and rifts (6: a plate, a gate, a box and two cooks; 7: the butcher, a wall
// plate, a wall gate and a cracked wall), with the built asset pack's
// pictures and animations, the guards past their appearance and on patrol.
#include <benchmark/benchmark.h>

#include "bench/game_level_support.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/scene.h"

static void BM_MechanismLevelStep(benchmark::State& state) {
    resetBenchEngine(TOVEL_ASSET_DIR);
    engine::spriteFrames().addSpriteSheet("role.plist", "role.png");
    engine::animations().addAnimationFile("animations.plist");
    sGlobal::level = static_cast<int>(state.range(0));
    sGlobal::bigworldnum = 0;
    sGlobal::smallnum = sGlobal::level - 1;
    auto layer = GameScene::create();
    if (!layer || !person) {
        state.SkipWithError("the level was not built (is the asset pack built?)");
        return;
    }
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    for (int i = 0; i < 120; ++i) engine::director().tick();
    for (auto _ : state) layer->update(1.0f / 60);
    state.counters["entities"] = static_cast<double>(collisions.size());
    if (layer->decided() != 0) state.SkipWithError("the level ended while it was measured");
    layer->ReleaseAll();
}
BENCHMARK(BM_MechanismLevelStep)->Arg(6)->Arg(7)->Unit(benchmark::kMicrosecond);
