// Main-thread cost of one write request: format a statement into the primary
// buffer and hand it to the writer (runsql), as game code does, while the
// writer thread executes the requests on a real encrypted database.
// Goal: under 2 us median.
//
// BM_WriteRequest reports the mean per request (20000 requests, drained
// between repetitions); BM_WriteRequestEach times every request alone and
// reports its median and 99th percentile as counters (ns).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "game/shell/global.h"
#include "game/store/loaddata.h"
#include "game/store/write_path.h"

namespace {

constexpr int kRequests = 20000;

// Closes the database and removes its folder when the program ends.
struct Folder {
    std::string path;
    ~Folder() {
        closedb();
        stopsqlthread();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// One seeded database for the whole run, in TOVEL_BENCH_DIR or /tmp.
void openOnce() {
    static Folder folder;
    if (!folder.path.empty()) return;
    const char* base = std::getenv("TOVEL_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/tovel-bench-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    std::string dir = mkdtemp(buf.data());
    folder.path = dir;
    std::filesystem::create_directories(dir + "/assets");
    engine::files().setAssetRoot(dir + "/assets");
    std::snprintf(sGlobal::writepath, sizeof sGlobal::writepath, "%s/", dir.c_str());
    engine::setSettings(std::make_shared<engine::SettingsStore>());
    engine::log::setMinLevel(engine::log::Level::Warn);
    sGlobal::levelnum = 90;
    startsqlthread();
    loaddata(nullptr);
}

void request(int i) {
    formatsql(sGlobal::sqlstr,
              "update tovelachievement set processnum='%d' where achievementname like 'keys%%'", i);
    runsql();
}

void BM_WriteRequest(benchmark::State& state) {
    openOnce();
    int i = 0;
    for (auto _ : state) request(++i);
    drain_sql(-1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteRequest)->Iterations(kRequests)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_WriteRequestEach(benchmark::State& state) {
    openOnce();
    std::vector<double> ns;
    ns.reserve(kRequests);
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        request(++i);
        auto t1 = std::chrono::steady_clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    drain_sql(-1);
    std::sort(ns.begin(), ns.end());
    state.counters["median_ns"] = ns[ns.size() / 2];
    state.counters["p99_ns"] = ns[ns.size() * 99 / 100];
}
BENCHMARK(BM_WriteRequestEach)->Iterations(kRequests)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
