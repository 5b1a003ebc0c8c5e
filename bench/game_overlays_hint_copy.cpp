// What the hint's sealed copy of the process costs by itself: the copy
// (fork) of a game running a shipped level, the seal, an answer through the
// pipe and the reaping, with a solver that answers at once. The hint's
// deadline (2 s) minus this is what its solver has.
#include <benchmark/benchmark.h>

#include "bench/game_level_support.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/task_queue.h"
#include "engine/scene/scene.h"
#include "game/overlays/hint_search.h"

namespace {

void BM_HintCopyRoundTrip(benchmark::State& state) {
    resetBenchEngine(TOVEL_ASSET_DIR);
    engine::spriteFrames().addSpriteSheet("role.plist", "role.png");
    engine::animations().addAnimationFile("animations.plist");
    const int n = static_cast<int>(state.range(0));
    sGlobal::level = n;
    sGlobal::bigworldnum = 0;
    sGlobal::smallnum = n - 1;
    auto layer = GameScene::create();
    if (!layer || !person) {
        state.SkipWithError("the level was not built (is the asset pack built?)");
        return;
    }
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    for (int i = 0; i < 300; ++i) engine::director().tick();
    setHintSolver([](double) {
        HintAnswer a;
        a.found = true;
        a.action = "1 1";
        return a;
    });
    for (auto _ : state) {
        bool answered = false;
        startHintSearch(nullptr, [&](const HintAnswer& a) { answered = a.found; });
        engine::mainQueue().drain(); // the copy
        engine::mainQueue().waitForBackgroundWork();
        engine::mainQueue().drain(); // the answer
        if (!answered) state.SkipWithError("no answer from the copy");
    }
    setHintSolver(nullptr);
    layer->ReleaseAll();
}

} // namespace

BENCHMARK(BM_HintCopyRoundTrip)->Arg(1)->Arg(9)->Arg(15)->Unit(benchmark::kMillisecond);
