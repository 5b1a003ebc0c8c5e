// The hero's path search on full-size maps (30 x 20 tiles, 960 x 640),
// the game's GameScene::findRoad beside the plain list algorithm it must
// agree with (tests/game/hero/literal_find_road.h), in one run:
//   BoundSpent: a search that runs all GameScene::kMaxRoadExpansions
//               expansions and fails: the smallest step (speed 1) on a wall
//               of ladders, toward a closed pocket; the most a tap can cost;
//   Serpentine: the top floor of a serpentine from the ground, three floors
//               joined by ladders at alternating ends (found: about 1300
//               expansions, a path of 832 steps);
//   Typical:    a tap on a platform reached by a ladder (about 150 expansions);
//   Short:      a walk of 20 steps along the ground.
// Goal: BoundSpent under 1 ms; the others at least 5 times faster than the
// plain algorithm (which is too slow to spend the whole bound).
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

// Ladders everywhere over the ground, and in the top right a pocket walled
// with floor (rows 2-8, columns 21-29) that nothing reaches: its left wall
// is thicker than the hero is wide, as he probes only at his edges.
TextMap ladderWall() {
    TextMap m = groundMap();
    for (int r = 0; r <= 18; ++r) put(m, r, 0, std::string(30, 'H'));
    put(m, 2, 21, "#########");
    for (int r = 3; r <= 7; ++r) put(m, r, 21, "###.....#");
    put(m, 8, 21, "#########");
    return m;
}

Case boundSpent() { return {ladderWall(), 40, 33, {840, 500}}; }
Case serpentine() { return {serpentineMap(), 40, 33, {480, 450}}; }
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
void run(benchmark::State& state, const Case& c, int expectFound, float speed = 3) {
    GameScene* g = loadCase(c);
    if (!g) {
        state.SkipWithError("level not built");
        return;
    }
    for (auto _ : state) {
        person->speed = speed;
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

void BM_FindRoad_BoundSpent(benchmark::State& s) { run<false>(s, boundSpent(), 0, 1); }
void BM_FindRoad_Serpentine(benchmark::State& s) { run<false>(s, serpentine(), 1); }
void BM_Literal_Serpentine(benchmark::State& s) { run<true>(s, serpentine(), 1); }
void BM_FindRoad_Typical(benchmark::State& s) { run<false>(s, typical(), 1); }
void BM_Literal_Typical(benchmark::State& s) { run<true>(s, typical(), 1); }
void BM_FindRoad_Short(benchmark::State& s) { run<false>(s, shortWalk(), 1); }
void BM_Literal_Short(benchmark::State& s) { run<true>(s, shortWalk(), 1); }

BENCHMARK(BM_FindRoad_BoundSpent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRoad_Serpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Serpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRoad_Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRoad_Short)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Short)->Unit(benchmark::kMicrosecond);

} // namespace
