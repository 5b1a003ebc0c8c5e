// One 960 x 640 frame of a level-like scene - a full tile layer, a sparse
// one, about 150 sprites (some flipped, a few turned, half of them in a
// sprite batch) and a HUD label - drawn by SDL's software renderer
// offscreen. Goal: under 4 ms.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/tmx_map.h"
#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch.h"

namespace {

using namespace engine;

bool writePicture(const std::string& path, int w, int h, Uint32 seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>((x * 7 + seed) & 255);
            p[1] = static_cast<uint8_t>((y * 5 + seed * 3) & 255);
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
            p[3] = (x + y) % 9 == 0 ? 0 : 255; // some clear pixels, as in real art
        }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::string mapText() {
    std::string floor, sparse;
    for (int i = 0; i < 30 * 20; ++i) {
        floor += std::to_string(1 + i % 4) + (i + 1 < 600 ? "," : "");
        sparse += std::string(i % 4 == 0 ? "2" : "0") + (i + 1 < 600 ? "," : "");
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"30\" height=\"20\" "
           "tilewidth=\"32\" tileheight=\"32\">\n"
           " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" columns=\"4\">\n"
           "  <image source=\"tiles.png\" width=\"128\" height=\"32\"/>\n </tileset>\n"
           " <layer id=\"1\" name=\"back\" width=\"30\" height=\"20\"><data encoding=\"csv\">" + floor +
           "</data></layer>\n"
           " <layer id=\"2\" name=\"floor\" width=\"30\" height=\"20\"><data encoding=\"csv\">" + sparse +
           "</data></layer>\n</map>\n";
}

void BM_SoftwareFrame960x640(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "tovel-bench-sdl-frame";
    std::filesystem::create_directories(folder);
    if (!writePicture((folder / "tiles.png").string(), 128, 32, 1) ||
        !writePicture((folder / "hero.png").string(), 32, 48, 2)) {
        state.SkipWithError("cannot write the pictures");
        return;
    }
    std::ofstream(folder / "map.tmx") << mapText();
    files().setAssetRoot(folder.string());

    std::string why;
    auto canvas = sdl::SdlCanvas::createOffscreen(960, 640, &why);
    if (!canvas) {
        state.SkipWithError(why.c_str());
        return;
    }
    sdl::SdlRenderer renderer(canvas->renderer());
    Director& d = director();
    d.setRenderer(&renderer);

    auto scene = Scene::create();
    auto map = TMXMap::create("map.tmx");
    if (!map) {
        state.SkipWithError("the map did not load");
        return;
    }
    scene->addChild(map);
    auto batch = SpriteBatch::create("hero.png", 80);
    for (int i = 0; i < 150; ++i) {
        auto s = Sprite::create("hero.png");
        s->setPosition(static_cast<float>(30 + (i * 97) % 900), static_cast<float>(30 + (i * 53) % 580));
        s->setFlipX(i % 2 == 0);
        if (i % 25 == 0) s->setRotation(30);
        if (i < 75)
            batch->addChild(s);
        else
            scene->addChild(s, 1);
    }
    scene->addChild(batch, 1);
    auto label = Label::create("Keys 2/3   Time 00:42", "", 24);
    label->setPosition(800, 610);
    scene->addChild(label, 2);
    d.runWithScene(scene);
    d.tick(); // pictures decoded and uploaded once, before timing

    for (auto _ : state) d.tick();
    state.counters["geometry_calls_per_frame"] =
        static_cast<double>(renderer.stats().geometryCalls) / static_cast<double>(state.iterations() + 1);

    d.reset();
    d.setRenderer(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoftwareFrame960x640)->Unit(benchmark::kMillisecond);

} // namespace
