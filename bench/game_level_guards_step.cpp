// One frame of a level with 12 guards on the ground floor on both sides of a
// room that hides the hero behind two walls: every guard that faces the
// room probes its line of sight up to the wall on every frame. Patrolling
// guards turn at walls, at the map's ends and at random; standing ones keep
// watching the room.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/game_level_support.h"
#include "engine/assets/animation.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/scene.h"
#include "game/actors/e_enemy.h"
#include "game/actors/hero.h"

namespace {

// 30 x 20 tiles of 32 px: the ground floor, walls at x 320..352 and
// 608..640, the hero between them, six cooks on either side.
std::string writeGuardsMap(bool standing) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (standing ? "tovel_bench_guards_standing" : "tovel_bench_guards");
    fs::create_directories(dir);
    std::ofstream out(dir / "1.tmx");
    out << "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"30\" height=\"20\" "
           "tilewidth=\"32\" tileheight=\"32\">\n<layer name=\"floor\" width=\"30\" height=\"20\"><data "
           "encoding=\"csv\">\n";
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 30; ++c) {
            bool on = r == 19 || (r == 18 && (c == 10 || c == 19));
            out << (on ? 1 : 0) << ((r == 19 && c == 29) ? "" : ",");
        }
    out << "</data></layer>\n<objectgroup name=\"role\">\n";
    int id = 1;
    auto object = [&](const char* type, int x, const char* direction) {
        out << "<object id=\"" << id++ << "\" x=\"" << x << "\" y=\"568\" width=\"32\" height=\"32\"><properties>"
            << "<property name=\"type\" value=\"" << type << "\"/>";
        if (direction) out << "<property name=\"direction\" value=\"" << direction << "\"/>";
        if (direction && standing) out << "<property name=\"ismove\" value=\"0\"/>";
        out << "</properties></object>\n";
    };
    object("hero", 460, nullptr);
    // Facing the room. Patrolling ones start far enough from the walls that
    // they reach them after the 90 frames in which a new guard does not
    // turn; standing ones are all within sight range (320) of the hero.
    for (int i = 0; i < 6; ++i) {
        object("cook", (standing ? 150 : 40) + 25 * i, "1");
        object("cook", (standing ? 650 : 760) + 25 * i, "0");
    }
    out << "</objectgroup>\n</map>\n";
    return dir.string();
}

void addFrame(const char* name, float w, float h) {
    auto texture = engine::make<engine::Texture>(std::string("bench/") + name, engine::Size(w, h));
    engine::spriteFrames().addSpriteFrame(engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, w, h)), name);
}

void addAnimation(const std::string& name) {
    auto texture = engine::make<engine::Texture>("bench/anim.png", engine::Size(8, 8));
    auto frame = engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 8, 8));
    auto anim = engine::make<engine::Animation>();
    anim->addFrame(frame);
    anim->addFrame(frame);
    anim->setDelayPerUnit(0.1f);
    engine::animations().addAnimation(anim.get(), name);
}

} // namespace

static void BM_GuardsWorldStep(benchmark::State& state) {
    resetBenchEngine(writeGuardsMap(state.range(0) != 0));
    addFrame("rolewait1.png", 40, 60);
    addFrame("cookwalk1.png", 40, 60);
    for (const char* s : {"walk", "run", "flip", "peep", "patrol", "miss", "find"}) addAnimation(std::string("cook") + s);
    addAnimation("died");
    auto layer = GameScene::create();
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    int guards = 0;
    for (const auto& e : objects) guards += isEnemyType(e->type) ? 1 : 0;
    if (guards != 12 || !person) {
        state.SkipWithError("the level was not built");
        return;
    }
    // Past the guards' appearance, into their patrol.
    for (int i = 0; i < 120; ++i) engine::director().tick();
    long facing = 0, frames = 0;
    // A whole frame (actions too: a turn ends in a callback), clock included.
    for (auto _ : state) {
        engine::director().tick();
        for (const auto& e : objects)
            if (isEnemyType(e->type) && (e->x < person->x) == (e->vx > 0)) ++facing;
        ++frames;
    }
    state.counters["guards facing the room"] = static_cast<double>(facing) / static_cast<double>(frames);
    if (person->dead != 0 || person->detectable == 0) state.SkipWithError("the hero was seen");
    layer->ReleaseAll();
}
// 0: patrolling (about half of them face the room at a time); 1: standing
// watch facing the room ("ismove" 0), all twelve probing every frame.
BENCHMARK(BM_GuardsWorldStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
