// The frame benchmarks' scene: a level-like 960 x 640 scene - a full tile
// layer, a sparse one, about 150 sprites (some flipped, a few turned, half
// of them in a sprite batch) and a HUD label - with its pictures and map
// written to a temporary folder that serves as the asset root.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/tmx_map.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch.h"

namespace benchframe {

using namespace engine;

inline bool writePicture(const std::string& path, int w, int h, Uint32 seed) {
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

inline std::string mapText() {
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

// The scene's pictures and map in a folder of their own, as the asset root.
class Level {
public:
    explicit Level(const char* folderName) : folder_(std::filesystem::temp_directory_path() / folderName) {
        std::filesystem::create_directories(folder_);
        ok_ = writePicture((folder_ / "tiles.png").string(), 128, 32, 1) &&
              writePicture((folder_ / "hero.png").string(), 32, 48, 2);
        std::ofstream(folder_ / "map.tmx") << mapText();
        files().setAssetRoot(folder_.string());
    }
    ~Level() { std::filesystem::remove_all(folder_); }
    bool ok() const { return ok_; }

    // Builds the scene and runs it; the renderer must be installed first so
    // the label measures itself with it.
    bool start() {
        auto scene = Scene::create();
        auto map = TMXMap::create("map.tmx");
        if (!map) return false;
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
        director().runWithScene(scene);
        director().tick(); // pictures decoded and uploaded once, before timing
        return true;
    }

private:
    std::filesystem::path folder_;
    bool ok_ = false;
};

} // namespace benchframe
