// One frame of level 8 (a trampoline, a bed, a cook and the ladder grown by
// the bed) while its solution plays: the hero's walk, the trampoline's
// squash and flight, the wait in the bed while the cook walks past, the six
// frames of the growing ladder and the climb. Each iteration is one whole
// frame (actions included); when the play is decided the level is built
// again outside the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/game_level_support.h"
#include "engine/assets/animation.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/scene/scene.h"
#include "game/actors/hero.h"
#include "game/level/touch_input.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "levels";

struct Tap {
    int frame;
    float x, y;
};

// The solution's taps ("FRAME X Y" lines).
std::vector<Tap> readTaps() {
    std::vector<Tap> taps;
    std::ifstream in(kLevels / "8.taps");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        Tap t{};
        if (words >> t.frame >> t.x >> t.y) taps.push_back(t);
    }
    return taps;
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

GameScene* buildLevel8() {
    resetBenchEngine(kLevels.string());
    sGlobal::level = 8;
    sGlobal::smallnum = 7;
    // The pictures' sizes of the shipped art.
    addFrame("rolewait1.png", 64, 64);
    addFrame("cookwalk1.png", 72, 88);
    addFrame("cliff1.png", 112, 56);
    addFrame("trampoline.png", 64, 28);
    addFrame("doorinside.png", 64, 96);
    for (const char* f : {"triangle1.png", "triangle2.png", "triangle3.png"}) addFrame(f, 40, 36);
    for (const char* s : {"walk", "run", "flip", "peep", "patrol", "miss", "find"}) addAnimation(std::string("cook") + s);
    for (const char* s : {"run", "wait", "hide", "climb", "trampolinee"}) addAnimation(std::string("role") + s);
    addAnimation("died");
    auto layer = GameScene::create();
    if (!layer) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    return layer.get();
}

} // namespace

static void BM_MoversLevelFrame(benchmark::State& state) {
    std::vector<Tap> taps = readTaps();
    GameScene* level = buildLevel8();
    if (!level || taps.empty() || !person) {
        state.SkipWithError("level 8 or its solution was not found");
        return;
    }
    int frame = 0, plays = 0, won = 0;
    size_t next = 0;
    double entities = 0;
    long frames = 0;
    for (auto _ : state) {
        if (level->decided() != 0 || frame > 3000) {
            state.PauseTiming();
            won += level->decided() == 2;
            ++plays;
            level->ReleaseAll();
            level = buildLevel8();
            frame = 0;
            next = 0;
            state.ResumeTiming();
        }
        ++frame;
        while (next < taps.size() && taps[next].frame == frame) {
            engine::Touch touch;
            touch.location = touch.startLocation = touch.previousLocation = {taps[next].x, taps[next].y};
            handleLevelTouch(*level, touch);
            ++next;
        }
        engine::director().tick();
        entities += static_cast<double>(collisions.size());
        ++frames;
    }
    state.counters["entities"] = entities / static_cast<double>(frames);
    state.counters["plays won"] = static_cast<double>(won);
    state.counters["plays"] = static_cast<double>(plays);
    level->ReleaseAll();
}
BENCHMARK(BM_MoversLevelFrame)->Unit(benchmark::kMicrosecond);
