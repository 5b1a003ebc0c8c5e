// Reading a layout the size of the achievements overlay: 31 rows of nine
// widgets in a scroll view, plus the frame around it (about 290 widgets).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/gui/layout_reader.h"

namespace {

// Generates a large JSON layout and times turning it into a widget tree. The text and the four
// sprite frames it names are prepared before the loop, so each pass covers parsing, building the
// widgets and freeing them. The frame cache and the log sink are shared by the whole process, so
// both are set up first and reset at the end.
std::string achievementsLayout() {
    std::string rows;
    for (int r = 0; r < 31; ++r) {
        std::string n = std::to_string(r);
        // Rows go downwards 80 apart: row 0 is at y 2400 and row 30 at y 0, within the inner
        // height of 2480.
        std::string y = std::to_string(2400 - r * 80);
        // The comma goes in front of each row but the first, as JSON allows none after the last
        // element.
        rows += std::string(r ? "," : "") + R"({"kind":"button","name":"rowbt)" + n + R"(","position":[700,)" + y +
                R"(],"normal":"bt1.png","disabled":"bt2.png"},)" + R"({"kind":"loadingbar","name":"rowprocess)" + n +
                R"(","position":[400,)" + y + R"(],"picture":"bar.png","percent":40},)" +
                R"({"kind":"text","name":"rowpercent)" + n + R"(","position":[560,)" + y + R"(],"text":"40%","fontSize":20})";
        // Six images join the button, bar and text to make nine widgets a row. 31 rows give 279,
        // and the root, background, scroll view, slider and close image bring the total to 284.
        for (int d = 1; d <= 6; ++d)
            rows += R"(,{"kind":"image","name":"rowbt)" + n + "_" + std::to_string(d) + R"(","position":[)" +
                    std::to_string(60 * d) + "," + y + R"(],"picture":"deco.png"})";
    }
    return R"({"layout":1,"size":[960,640],"root":{"kind":"panel","name":"root","children":[
        {"kind":"image","name":"bk","picture":"deco.png","position":[480,320]},
        {"kind":"scroll","name":"achievementscroll","position":[80,60],"size":[800,480],"inner":[800,2480],
         "children":[)" +
           rows + R"(]},
        {"kind":"slider","name":"process","track":"bar.png","thumb":"deco.png","position":[900,320]},
        {"kind":"image","name":"close","picture":"deco.png","touchable":true,"position":[900,600]}]}})";
}

void BM_ReadAchievementsLayout(benchmark::State& state) {
    // Discards log messages, so writing them doesn't add to the measured time.
    engine::log::setSink([](engine::log::Level, const std::string&) {});
    auto tex = engine::make<engine::Texture>("sheet.png", engine::Size(512, 512));
    // These are all the picture names the layout uses; a new picture in the text needs an entry
    // here too.
    for (const char* f : {"bt1.png", "bt2.png", "bar.png", "deco.png"})
        engine::spriteFrames().addSpriteFrame(engine::make<engine::SpriteFrame>(tex, engine::Rect(0, 0, 60, 30)), f);
    const std::string text = achievementsLayout();
    for (auto _ : state) {
        engine::Layout l = engine::parseLayout(text, "bench.json");
        if (!l) state.SkipWithError("layout refused");
        benchmark::DoNotOptimize(l.root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    engine::spriteFrames().clear();
    engine::log::setSink({});
}
BENCHMARK(BM_ReadAchievementsLayout)->Unit(benchmark::kMicrosecond);

} // namespace
