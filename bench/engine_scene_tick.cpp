// One director tick on the headless backend with 2,000 sprites, each running
// RepeatForever(Sequence(MoveBy, FadeOut, MoveBy reversed, FadeIn)): action
// stepping, the scheduler, scene switch check and the draw walk together.
// The figure to watch is ns per node (items processed = nodes x frames).
#include <benchmark/benchmark.h>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/assets/texture.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

using namespace engine;

static void BM_DirectorTick(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Director& d = director();
    d.reset();
    HeadlessRenderer renderer;
    d.setRenderer(&renderer);
    auto tex = make<Texture>("bench.png", Size{64, 64});
    auto scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        auto s = Sprite::createFromTexture(tex.get(), Rect(0, 0, 32, 32));
        s->setPosition(static_cast<float>(i % 50) * 19, static_cast<float>(i / 50) * 16);
        auto move = MoveBy::create(0.5f + static_cast<float>(i % 7) * 0.1f, {40, 10});
        s->runAction(RepeatForever::create(
            Sequence::create({move, FadeOut::create(0.3f), move->reverse(), FadeIn::create(0.3f)})));
        scene->addChild(s);
    }
    d.runWithScene(scene);
    for (int i = 0; i < 60; ++i) d.tick(); // warm up: every sequence under way
    for (auto _ : state) d.tick();
    state.SetItemsProcessed(state.iterations() * nodes);
    state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * nodes,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (renderer.frameCounts().quads != static_cast<uint64_t>(nodes)) state.SkipWithError("not every sprite drawn");
    d.reset();
}
BENCHMARK(BM_DirectorTick)->Arg(2000)->Arg(150)->Unit(benchmark::kMicrosecond);
