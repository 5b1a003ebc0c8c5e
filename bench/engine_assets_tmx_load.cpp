// Loading a level-sized map: 30 x 20 tiles, four layers (one per common
// encoding), 50 objects with properties. Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "engine/assets/texture_cache.h"
#include "engine/assets/tmx.h"
#include "engine/assets/tmx_map.h"
#include "tests/support/base64.h"

namespace {

// Times two stages of map loading on one generated text: parsing alone, and parsing plus building
// the node tree and visiting it once. Both benchmarks make the text before their loop, so
// generating and compressing it is not measured. The second also needs its tileset texture in the
// shared cache before the first pass, and empties that cache when done.
constexpr int kW = 30, kH = 20;

using testsupport::base64;

std::vector<uint32_t> layerIds(int seed) {
    std::vector<uint32_t> ids(kW * kH);
    // One cell in five is empty (id 0); the rest run from 1 to 8, the range of the eight-tile
    // tileset whose firstgid is 1. With seed 0, cell 0 gives 0, cell 1 gives 2 and cell 5 gives 0
    // again. The seed shifts the pattern, so the layers differ.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = ((i * 7 + seed) % 5 == 0) ? 0 : 1 + (i + seed) % 8;
    return ids;
}

std::string mapText() {
    // The sizes 30 and 20 are written out here and in each layer tag, so they must change together
    // with kW and kH, which set how many ids a layer gets.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                    "renderorder=\"right-down\" width=\"30\" height=\"20\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                    " <properties><property name=\"ismove\" value=\"1\"/><property name=\"movetip\" value=\"1\"/></properties>\n"
                    " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"8\" columns=\"4\">"
                    "<image source=\"tiles.png\" width=\"128\" height=\"64\"/></tileset>\n";
    const char* names[] = {"floor", "ladder", "door", "back"};
    for (int l = 0; l < 4; ++l) {
        auto ids = layerIds(l);
        s += " <layer name=\"" + std::string(names[l]) + "\" width=\"30\" height=\"20\">\n";
        // Layers 0 and 3 are CSV, layer 1 is plain base64 and layer 2 is zlib inside base64, so
        // one parse goes through all three decoding paths.
        if (l == 0 || l == 3) {
            s += "  <data encoding=\"csv\">\n";
            for (size_t i = 0; i < ids.size(); ++i) s += std::to_string(ids[i]) + (i + 1 < ids.size() ? "," : "");
            s += "\n</data>\n";
        } else {
            std::vector<uint8_t> raw;
            for (uint32_t v : ids)
                for (int k = 0; k < 4; ++k) raw.push_back(static_cast<uint8_t>(v >> (8 * k)));
            if (l == 1) {
                s += "  <data encoding=\"base64\">" + base64(raw) + "</data>\n";
            } else {
                // len goes in as the room available and comes back as the compressed size. The
                // resize then cuts the unused tail, which would otherwise be encoded as part of
                // the data.
                uLongf len = compressBound(raw.size());
                std::vector<uint8_t> z(len);
                compress2(z.data(), &len, raw.data(), raw.size(), 9);
                z.resize(len);
                s += "  <data encoding=\"base64\" compression=\"zlib\">" + base64(z) + "</data>\n";
            }
        }
        s += " </layer>\n";
    }
    s += " <objectgroup name=\"role\">\n";
    for (int i = 0; i < 50; ++i) {
        s += "  <object id=\"" + std::to_string(i + 1) + "\" type=\"cook\" x=\"" + std::to_string(i * 17 % 960) +
             "\" y=\"" + std::to_string(i * 11 % 640) + "\" width=\"32\" height=\"48\">\n"
             "   <properties><property name=\"direction\" value=\"1\"/><property name=\"triggerid\" value=\"" +
             std::to_string(i) + "\"/><property name=\"visible\" value=\"1\"/></properties>\n  </object>\n";
    }
    s += " </objectgroup>\n</map>\n";
    return s;
}

void BM_ParseMap30x20(benchmark::State& state) {
    const std::string text = mapText();
    for (auto _ : state) {
        auto map = engine::TMXMapInfo::parse(text, "maps/bench.tmx");
        // Checking the layer and object counts keeps a partial parse from being timed as a full
        // one.
        if (!map || map->layers.size() != 4 || map->objectGroups[0].objects.size() != 50) {
            state.SkipWithError("map did not load");
            break;
        }
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseMap30x20)->Unit(benchmark::kMicrosecond);

// The same map all the way to a node tree with its layers' tile quads built
// (the first draw), as a level scene gets it.
void BM_MapNode30x20(benchmark::State& state) {
    const std::string text = mapText();
    // The tileset names tiles.png and the map is parsed as maps/bench.tmx, hence the key
    // maps/tiles.png. The 128 by 64 size holds the 4 by 2 tiles of 32 points.
    engine::textures().add("maps/tiles.png", engine::make<engine::Texture>("tiles.png", engine::Size(128, 64)));
    // Its drawing calls do nothing, so the visit is timed without the cost of a real backend.
    struct NullRenderer : engine::Renderer {
        void beginFrame(const engine::FrameInfo&) override {}
        void endFrame() override {}
        void drawQuad(const engine::QuadCommand&) override {}
        void drawPolygon(const engine::PolygonCommand&) override {}
        void drawText(const engine::TextCommand&) override {}
        void beginClip(const engine::ClipCommand&) override {}
        void beginClipContent() override {}
        void endClip() override {}
        engine::Size measureText(std::string_view, float, std::string_view) override { return {}; }
    } renderer;
    for (auto _ : state) {
        auto info = engine::TMXMapInfo::parse(text, "maps/bench.tmx");
        if (!info) {
            state.SkipWithError("map did not load");
            break;
        }
        // The parsed info is moved into the map and must not be used afterwards, so each pass
        // parses again and starts with a map that has never been drawn.
        auto map = engine::TMXMap::createFromInfo(std::move(*info));
        map->visit(renderer, engine::AffineTransform::identity(), 1);
        benchmark::DoNotOptimize(map);
    }
    engine::textures().clear();
}
BENCHMARK(BM_MapNode30x20)->Unit(benchmark::kMicrosecond);

} // namespace
