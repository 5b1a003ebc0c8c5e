// A first start's create-and-seed (90 levels, 6 worlds, the 54 achievement
// tiers, tips, extend ids; built under a temporary name in one transaction,
// synced, renamed): encrypted with aes128cbc (arg 1) against the same seeding
// of a plain SQLite file (arg 0). Goal: encrypted under 1.5x plain.
// The files go to TOVEL_BENCH_DIR (default /tmp): put it on the device's
// real file system, since the commit's syncs dominate.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/store/seed.h"

namespace {

// A folder for the run, removed when the program ends.
struct Folder {
    std::string path;
    Folder() {
        const char* base = std::getenv("TOVEL_BENCH_DIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/tovel-seed-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path = mkdtemp(buf.data());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string benchDir() {
    static Folder folder;
    return folder.path;
}

void BM_CreateAndSeed(benchmark::State& state) {
    bool encrypted = state.range(0) != 0;
    std::string path = benchDir() + (encrypted ? "/tovel.db" : "/plain.db");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        std::string error;
        if (!store::createAndSeed(path, 90, nullptr, &error, encrypted)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetLabel(encrypted ? "aes128cbc" : "plain");
}
BENCHMARK(BM_CreateAndSeed)->ArgName("encrypted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
