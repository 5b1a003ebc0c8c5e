// The hint in a headless run: a tap script presses the pause's hint button,
// and the answer says the hint is searched, then where its hand points (or,
// with no win found in time, shows the tip that says so).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/headless/json_fields.h"

namespace fs = std::filesystem;

namespace {

std::string runLevelOne(const std::string& taps, int frames) {
    fs::path script = fs::temp_directory_path() / ("tovel-hint-run-" + std::to_string(getpid()) + ".taps");
    std::ofstream(script) << taps;
    std::string line = std::string(TOVEL_HEADLESS_BIN) + " run --level 1 --frames " + std::to_string(frames) +
                       " --taps " + script.string() + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(line.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    fs::remove(script);
    return out;
}

TEST(HintRun, APressedHintIsSearchedThenPointsOrSaysNoWin) {
    // The stamina introduction and the free gift first; then the pause (the
    // back key) and its hint button.
    const std::string taps = "1 480 320\n4 tip free\n10 back\n11 press hint\n";
    const std::string searching = runLevelOne(taps, 13);
    EXPECT_NE(searching.find(R"("hint": {"searching": true})"), std::string::npos) << searching;
    EXPECT_NE(searching.find(R"("overlay": null)"), std::string::npos) << "the pause closed: " << searching;

    const std::string answered = runLevelOne(taps, 20);
    const bool hand = answered.find(R"("hint": {"searching": false, "action": ")") != std::string::npos;
    const bool noWin = answered.find(R"("hint": null)") != std::string::npos &&
                       answered.find(R"("which": "tip", "page": 0)") != std::string::npos;
    EXPECT_TRUE(hand || noWin) << answered;
    if (hand) {
        EXPECT_NE(answered.find(R"("tapx": )"), std::string::npos) << answered;
        EXPECT_NE(answered.find(R"("wait": )"), std::string::npos) << answered;
    }
}

} // namespace
