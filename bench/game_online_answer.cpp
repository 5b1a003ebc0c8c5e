// Main-thread cost of one service answer, from the response handler's call
// to its return: the length check, parsing, the registration's pretty-printed
// log line and the settings update. Answers:
//   Huge:         20 MB of valid JSON (refused unread by its length);
//   Numbers:      numbers up to the answer limit (4 KiB);
//   ManyValues:   empty objects up to the limit, the costliest shape to parse
//                 and to pretty-print per byte;
//   DeepArrays:   the limit's worth of "[" (refused at the nesting limit);
//   DeepObjects:  {"a":{"a":...}} nested as far as the limit allows;
//   Usual:        {"c":0,"uuid":"..."}.
// Goal: every answer under 2 ms (one frame at 60 Hz is 16.7 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/http.h"
#include "engine/services/settings.h"
#include "game/online/qv_dictionary.h"
#include "game/online/qv_http_excute.h"

namespace {

size_t gLogged = 0;

void quietStore() {
    static bool ready = [] {
        engine::log::setSink([](engine::log::Level, const std::string& line) { gLogged += line.size(); });
        engine::setSettings(std::make_shared<engine::SettingsStore>());
        return true;
    }();
    (void)ready;
}

// A registration answer padded with an array of `item`s to about `bytes`.
std::string padded(size_t bytes, const std::string& item = "1234567") {
    std::string text = R"({"c":0,"uuid":"u-1","pad":[)";
    while (text.size() + item.size() + 4 < bytes) text += item + ",";
    text += "0]}";
    return text;
}

std::string deepObjects(size_t bytes) {
    std::string open, close;
    while (open.size() + close.size() + 6 + 5 <= bytes) {
        open += R"({"a":)";
        close += '}';
    }
    return open + "0" + close;
}

engine::HttpResponse answer(const std::string& body) {
    engine::HttpResponse r;
    r.succeeded = true;
    r.status = 200;
    r.body.assign(body.begin(), body.end());
    return r;
}

void run(benchmark::State& state, const std::string& body, bool registration) {
    quietStore();
    const engine::HttpResponse response = answer(body);
    QVHttpExcute* excute = QVHttpExcute::shareQVHttpExcute();
    for (auto _ : state) {
        if (registration) {
            QVDictionary::create()->setUUID("");
            excute->httpCallBackRegister(response);
        } else {
            QVDictionary::create()->setTimeStamp("u-1", "1|2");
            excute->httpCallBackOnLine(response, "u-1", "1|2");
        }
    }
    state.counters["bytes"] = static_cast<double>(body.size());
    benchmark::DoNotOptimize(gLogged);
}

const size_t kLimit = QVHttpExcute::kMaxAnswerBytes;

void BM_Register_Huge(benchmark::State& s) { run(s, padded(20u << 20), true); }
void BM_Register_Numbers(benchmark::State& s) { run(s, padded(kLimit), true); }
void BM_Register_ManyValues(benchmark::State& s) { run(s, padded(kLimit, "{}"), true); }
void BM_Register_DeepArrays(benchmark::State& s) { run(s, std::string(kLimit, '['), true); }
void BM_Register_DeepObjects(benchmark::State& s) { run(s, deepObjects(kLimit), true); }
void BM_Register_Usual(benchmark::State& s) { run(s, R"({"c":0,"uuid":"u-1"})", true); }
void BM_Online_Huge(benchmark::State& s) { run(s, padded(20u << 20), false); }
void BM_Online_ManyValues(benchmark::State& s) { run(s, padded(kLimit, "{}"), false); }
void BM_Online_DeepArrays(benchmark::State& s) { run(s, std::string(kLimit, '['), false); }

BENCHMARK(BM_Register_Huge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Register_Numbers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Register_ManyValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Register_DeepArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Register_DeepObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Register_Usual)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Online_Huge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Online_ManyValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Online_DeepArrays)->Unit(benchmark::kMicrosecond);

} // namespace
