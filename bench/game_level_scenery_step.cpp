// One frame of the level benchmark's busiest map (60 entities in
// `collisions`, in overlapping clusters of three) with its scenery: 40
// decorations of every kind and 5 lights, three of them drifting with their
// motes and two swelling. Decorations are in no list, so they should cost
// the frame nothing; the lights run their logic every frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/game_level_support.h"
#include "engine/scene/scene.h"

namespace {

// The benchmark map with a "decorate" group added before its end.
std::string writeSceneryMap(int entities, int decorations, int lights) {
    std::string root = writeBenchMap(entities);
    std::string path = root + "/1.tmx";
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::string map = text.str();
    static const char* const kinds[] = {"grass",       "chunk",       "chunkgrass1", "chunkgrass2", "chunkgrass3",
                                        "chunkgrass4", "chunkgrass5", "chunkgrass6", "chunkgrass7", "chunkshadow",
                                        "branch"};
    std::ostringstream group;
    group << "<objectgroup name=\"decorate\">\n";
    int id = 1000;
    auto object = [&](const char* type, int x, int y, const char* worldid) {
        group << "<object id=\"" << id++ << "\" x=\"" << x << "\" y=\"" << y
              << "\" width=\"32\" height=\"32\"><properties><property name=\"type\" value=\"" << type << "\"/>";
        if (worldid) group << "<property name=\"worldid\" value=\"" << worldid << "\"/>";
        group << "</properties></object>\n";
    };
    for (int i = 0; i < decorations; ++i) object(kinds[i % 11], (i * 23) % 930, i % 2 ? 576 : 352, nullptr);
    static const char* const lightWorlds[] = {"3", "5", "1", "4", "5"};
    for (int i = 0; i < lights; ++i) object("light", 100 + 180 * i, 100, lightWorlds[i % 5]);
    group << "</objectgroup>\n";
    map.insert(map.rfind("</map>"), group.str());
    std::ofstream(path) << map;
    return root;
}

} // namespace

static void BM_WorldStepWithScenery(benchmark::State& state) {
    std::string root = writeSceneryMap(60, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    resetBenchEngine(root);
    auto layer = GameScene::create();
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    size_t lights = 0;
    for (const auto& e : objects) lights += e->type == kLight ? 1 : 0;
    if (collisions.size() < 60 || lights != static_cast<size_t>(state.range(1))) {
        state.SkipWithError("the level was not built");
        return;
    }
    for (auto _ : state) layer->update(1.0f / 60);
    state.counters["entities"] = static_cast<double>(collisions.size());
    state.counters["lights"] = static_cast<double>(lights);
    layer->ReleaseAll();
}
// (decorations, lights): the bare map, then with its scenery.
BENCHMARK(BM_WorldStepWithScenery)->Args({0, 0})->Args({40, 5})->Unit(benchmark::kMicrosecond);
