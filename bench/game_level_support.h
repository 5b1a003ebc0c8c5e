// Shared set-up of the level benchmarks: a fresh headless engine, a level
// map written to a temporary folder, and an entity kind standing in for the
// kinds the loader builds.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "game/actors/origin.h"
#include "game/level/game_scene.h"
#include "game/level/kind_registry.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

// Adds itself to the scene and to the shared objects and collisions lists while it is constructed,
// so creating one is enough to put it into the collision pass. The sum in touched is of the other
// entities' types, not a count of calls; it gives collisioncheck a visible result.
class BenchEntity : public Origin {
public:
    explicit BenchEntity(GameScene* scene) : Origin(scene) {
        type = kKey;
        width = 32;
        height = 32;
        scene->g_add(this, 10);
        objects.push(this);
        collisions.push(this);
    }
    void collisioncheck(Origin* other) override { touched += other->type; }
    int touched = 0;
};

inline engine::RefPtr<Origin> makeBenchEntity(GameScene* scene) {
    return engine::make<BenchEntity>(scene);
}

// A 30 x 20 map (960 x 640) with a floor, a ladder column and `count` "key"
// objects spread in clusters of three that overlap.
inline std::string writeBenchMap(int count) {
    namespace fs = std::filesystem;
    // The folder name is fixed and opening the stream truncates the file, so each call replaces
    // the map of the call before.
    fs::path dir = fs::temp_directory_path() / "tovel_bench_level";
    fs::create_directories(dir);
    std::ofstream out(dir / "1.tmx");
    out << "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"30\" height=\"20\" "
           "tilewidth=\"32\" tileheight=\"32\">\n";
    for (const char* name : {"floor", "ladder", "door"}) {
        out << "<layer name=\"" << name << "\" width=\"30\" height=\"20\"><data encoding=\"csv\">\n";
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 30; ++c) {
                // The floor fills rows 12 and 19, the ladder is column 7 from row 12 down to 19,
                // and the door is the single cell at row 18, column 28.
                bool on = (name[0] == 'f' && (r == 19 || r == 12)) || (name[0] == 'l' && c == 7 && r >= 12) ||
                          (name[0] == 'd' && c == 28 && r == 18);
                out << (on ? 1 : 0) << ((r == 19 && c == 29) ? "" : ",");
            }
        out << "</data></layer>\n";
    }
    out << "<objectgroup name=\"role\">\n";
    for (int i = 0; i < count; ++i) {
        // Clusters start 45 apart and their members 10 apart, at alternating heights: i = 4 gives
        // x = 45 + 10 = 55 and top = 320. Within a cluster the first and third share a height and
        // overlap by 12. Up to a count of 65 every x stays below the map's width of 960.
        int x = (i / 3) * 45 + (i % 3) * 10, top = (i % 2) ? 576 : 320;
        out << "<object id=\"" << i + 1 << "\" x=\"" << x << "\" y=\"" << top
            << "\" width=\"32\" height=\"32\"><properties><property name=\"type\" value=\"key\"/>"
            << "<property name=\"triggerid\" value=\"" << i << "\"/></properties></object>\n";
    }
    out << "</objectgroup>\n</map>\n";
    // Returns the folder, not the map file. The stream is flushed and closed as the function
    // returns, so the caller finds a complete map.
    return dir.string();
}

inline void resetBenchEngine(const std::string& assetRoot) {
    engine::log::setMinLevel(engine::log::Level::Error);
    engine::director().reset();
    engine::setClock(std::make_shared<engine::VirtualClock>());
    engine::setRandom(nullptr);
    engine::setAudio(nullptr);
    // Restored before the assignments below, so that those stand. A caller that wants another
    // level sets level, bigworldnum and smallnum after this call.
    sGlobal::restoreInitialValues();
    sGlobal::screenx = 960;
    sGlobal::screeny = 640;
    sGlobal::level = 1;
    sGlobal::bigworldnum = 0;
    sGlobal::smallnum = 0;
    engine::files().setAssetRoot(assetRoot);
    // Binds the "key" objects that writeBenchMap writes to BenchEntity.
    replaceKind("key", makeBenchEntity, nullptr);
}
