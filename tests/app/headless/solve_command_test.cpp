// tovel-headless solve, run as CI runs it: a solution it prints replays on a
// fresh data folder to the same win, frame for frame; and verify-levels'
// report of the solver's best beside the shipped solution.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/headless/json_fields.h"
#include "tests/app/headless/program_support.h"

namespace fs = std::filesystem;

namespace {

using headless_test::program;
using headless_test::Result;
using headless_test::writeFile;

struct TempDir : headless_test::TempDir {
    TempDir() : headless_test::TempDir("tovel-solve-test") {}
};

} // namespace

// The strong check of the solver and of the level snapshots it searches on:
// what it found on copies of the level plays the same in a fresh process.
TEST(HeadlessProgram, ASolvedLevelReplaysToTheSameWin) {
    TempDir dir;
    Result solved = program("solve --level 2 --budget 60");
    ASSERT_EQ(solved.code, 0) << solved.out;
    std::smatch m;
    static const std::regex header(R"(# Level 2: won by the solver in (\d+) frames \([0-9.]+ s of play\) with (\d+) taps, (\d+) of them)");
    ASSERT_TRUE(std::regex_search(solved.out, m, header)) << solved.out;
    const long long frames = std::stoll(m[1].str());
    const int taps = std::stoi(m[2].str());
    // A new player's level 2: the gift, its picture tip and the stamina
    // introduction are closed, the rest are the player's own taps.
    EXPECT_LT(std::stoi(m[3].str()), taps);
    EXPECT_NE(solved.out.find("tip free"), std::string::npos) << solved.out;
    EXPECT_NE(solved.out.find("# First, the stamina introduction"), std::string::npos) << solved.out;
    int lines = 0;
    std::istringstream in(solved.out);
    for (std::string line; std::getline(in, line);) lines += !line.empty() && line[0] != '#';
    EXPECT_EQ(lines, taps);

    writeFile(dir.file("2.taps"), solved.out);
    Result replay = program("run --level 2 --until-decided --taps " + dir.file("2.taps"));
    EXPECT_EQ(replay.code, 0) << "won: " << replay.out.substr(0, 300);
    headless::JsonFields state(replay.out);
    EXPECT_TRUE(state.truthy("ispass"));
    EXPECT_EQ(state.number("frames"), frames) << "the replay wins in the frame the search did";
}

TEST(HeadlessProgram, SolveSaysWhenNoWinIsFound) {
    // A level with no hero (the headless fixtures' bare map): nothing to
    // search, and exit code 3.
    Result r = program(std::string("solve --level 1 --budget 5 --assets ") + TOVEL_FIXTURES);
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "");
}

// verify-levels runs `solve` for each level beside the shipped solution's
// replay; a stand-in runner answers both as the program does.
TEST(HeadlessProgram, VerifyLevelsReportsTheSolversBestAndTooEasyLevels) {
    TempDir dir;
    fs::create_directories(dir.path / "solutions");
    writeFile(dir.file("solutions/1.taps"), "# three taps\n2 10 10\n9 tip close\n20 30 30\n");
    struct Case {
        const char* solve; // the stand-in's answer to "solve": its stdout, then its exit code
        int code;
        const char* says;
    } cases[] = {
        {"# Level 1: won by the solver in 300 frames (5.00 s of play) with 4 taps, 3 of them the player's own", 0,
         "level 1: solver: won in 300 frames (5.00 s) with 4 taps (3 the player's own) after"},
        {"# Level 1: won by the solver in 200 frames (3.33 s of play) with 3 taps, 2 of them the player's own", 0,
         "the shipped solution: 719 frames, 3 taps); too easy: won with fewer than three taps of the player's own"},
        {"", 3, "level 1: solver: no win within 7 s of search (the shipped solution: 719 frames, 3 taps)"},
        {"not a solution", 0, "level 1: solver: the search failed (exit code 0)"},
    };
    for (const Case& c : cases) {
        const std::string runner = dir.file("runner.sh");
        writeFile(dir.file("solved.txt"), std::string(c.solve) + "\n");
        writeFile(runner, "#!/bin/sh\nif [ \"$1\" = solve ]; then cat " + dir.file("solved.txt") + "; exit " +
                              std::to_string(c.code) +
                              "; fi\necho '{\"level\": 1, \"frames\": 719, \"timelimit\": 12, \"ispass\": true, \"isover\": false}'\n");
        fs::permissions(runner, fs::perms::owner_all);
        Result r = program(std::string("verify-levels --solver-budget 7 --assets ") + TOVEL_FIXTURES + " --solutions " +
                           dir.file("solutions") + " --runner " + runner);
        EXPECT_EQ(r.code, 0) << "the solver's report does not decide: " << r.out;
        EXPECT_NE(r.out.find("level 1: won in 719 frames"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("too easy") != std::string::npos, std::string(c.says).find("too easy") != std::string::npos)
            << r.out;
    }
}
