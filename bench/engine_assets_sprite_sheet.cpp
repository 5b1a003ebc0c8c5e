// Loading a sprite sheet of 300 frames (format 2, trimmed, some rotated).
// Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"

namespace {

// Builds a format 2 property list in memory and times how long it takes to parse it and fill a
// sprite frame cache. The text is made once, before the timed loop, so only parsing, caching and
// freeing the cache count.
std::string sheetText() {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
                    "    <key>frames</key>\n    <dict>\n";
    for (int i = 0; i < 300; ++i) {
        // Frames sit in a grid of 20 columns and 15 rows. Frame 299 lands at x 950, y 840, so its
        // 46 by 58 rectangle stays inside the 1024 by 1024 sheet.
        int x = (i % 20) * 50, y = (i / 20) * 60;
        s += "        <key>frame" + std::to_string(i) + ".png</key>\n        <dict>\n"
             "            <key>frame</key>\n            <string>{{" + std::to_string(x) + "," + std::to_string(y) +
             "},{46,58}}</string>\n"
             "            <key>offset</key>\n            <string>{1,-2}</string>\n"
             "            <key>rotated</key>\n            " + std::string(i % 3 ? "<false/>" : "<true/>") + "\n"
             "            <key>sourceColorRect</key>\n            <string>{{3,3},{46,58}}</string>\n"
             "            <key>sourceSize</key>\n            <string>{50,60}</string>\n        </dict>\n";
    }
    s += "    </dict>\n    <key>metadata</key>\n    <dict>\n        <key>format</key>\n        <integer>2</integer>\n"
         "        <key>textureFileName</key>\n        <string>sheet.png</string>\n"
         "        <key>size</key>\n        <string>{1024,1024}</string>\n    </dict>\n</dict>\n</plist>\n";
    return s;
}

void BM_LoadSheet300Frames(benchmark::State& state) {
    const std::string text = sheetText();
    auto texture = engine::make<engine::Texture>("sheet.png", engine::Size(1024, 1024));
    for (auto _ : state) {
        // A new cache each pass makes each load add all 300 names instead of meeting names from
        // the pass before.
        engine::SpriteFrameCache cache;
        int n = cache.addSpriteFrames(engine::parsePlist(text), texture);
        // A short count ends the run as an error, so a failed load can't pass for a fast one.
        if (n != 300) {
            state.SkipWithError("sheet did not load");
            break;
        }
        benchmark::DoNotOptimize(cache);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadSheet300Frames)->Unit(benchmark::kMicrosecond);

} // namespace
