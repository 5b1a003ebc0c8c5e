// The hero's path search on a 30 x 20 map (960 x 640), the game's
// GameScene::findRoad beside the plain list algorithm it must agree with
// (tests/game/hero/literal_find_road.h), in one run:
//   Worst:   a search that runs all 500 expansions and fails (the
//            serpentine's top floor from the ground);
//   Typical: a tap on a platform reached by a ladder (about 150 expansions);
//   Short:   a walk of 20 steps along the ground.
// Goal: the worst case in at most 50 us, and at least 5 times faster than
// the plain algorithm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/game_level_support.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/scene/scene.h"
#include "game/actors/hero.h"
#include "tests/game/hero/literal_find_road.h"
#include "tests/game/hero/tmx_text.h"

namespace {

struct Case {
    TextMap map;
    float heroX, heroY;
    engine::Vec2 target; // already shifted by half the hero's width
};

Case worst() { return {serpentineMap(), 40, 33, {480, 450}}; }
Case typical() { return {edgeMap(), 200, 33, {460, 500}}; }
Case shortWalk() { return {groundMap(), 200, 33, {280, 50}}; }

// A running level of the case's map with the hero (40 x 60) in place.
GameScene* loadCase(const Case& c) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "tovel_bench_path";
    fs::create_directories(dir);
    std::ofstream(dir / "1.tmx") << tmxText(c.map, {{"hero", c.heroX, c.heroY, 40, 60}});
    resetBenchEngine(dir.string());
    auto texture = engine::make<engine::Texture>("bench/hero", engine::Size(40, 60));
    engine::spriteFrames().addSpriteFrame(engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 40, 60)),
                                          "rolewait1.png");
    engine::textures().add("topui/2.png", engine::make<engine::Texture>("topui/2.png", engine::Size(320, 60)));
    auto layer = GameScene::create();
    if (!layer || !person) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    person->x = c.heroX;
    person->y = c.heroY;
    return layer.get();
}

template <bool Literal>
void run(benchmark::State& state, const Case& c, int expectFound) {
    GameScene* g = loadCase(c);
    if (!g) {
        state.SkipWithError("level not built");
        return;
    }
    for (auto _ : state) {
        engine::Vec2 target = c.target;
        int found = Literal ? literal::findRoad(*g, target) : g->findRoad(target);
        if (found != expectFound) {
            state.SkipWithError("unexpected search result");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["path"] = static_cast<double>(g->road.size());
    g->ReleaseAll();
}

void BM_FindRoad_Worst(benchmark::State& s) { run<false>(s, worst(), 0); }
void BM_Literal_Worst(benchmark::State& s) { run<true>(s, worst(), 0); }
void BM_FindRoad_Typical(benchmark::State& s) { run<false>(s, typical(), 1); }
void BM_Literal_Typical(benchmark::State& s) { run<true>(s, typical(), 1); }
void BM_FindRoad_Short(benchmark::State& s) { run<false>(s, shortWalk(), 1); }
void BM_Literal_Short(benchmark::State& s) { run<true>(s, shortWalk(), 1); }

BENCHMARK(BM_FindRoad_Worst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Worst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRoad_Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRoad_Short)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Short)->Unit(benchmark::kMicrosecond);

} // namespace
