// The headless host's commands: their usage errors, the frame machinery on
// the engine demo scene, offscreen screenshots, and the level commands run
// as the program CI runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/commands.h"
#include "app/headless/frame_runner.h"
#include "app/headless/json_fields.h"
#include "engine/director/director.h"
#include "game/store/database.h"
#include "tests/app/headless/program_support.h"

namespace fs = std::filesystem;

namespace {

using headless_test::program;
using headless_test::Result;
using headless_test::writeFile;

struct TempDir : headless_test::TempDir {
    TempDir() : headless_test::TempDir("tovel-headless-test") {}
};

using Command = int (*)(host::ArgReader&, std::ostream&, std::ostream&);

Result call(Command command, std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("tovel-headless"), const_cast<char*>("command")};
    for (auto& a : args) argv.push_back(a.data());
    host::ArgReader reader(static_cast<int>(argv.size()), argv.data(), 2);
    std::ostringstream out, err;
    Result r;
    r.code = command(reader, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(HeadlessCommands, UsageMistakesExitWithTwoAndSayWhy) {
    TempDir dir;
    writeFile(dir.file("bad.taps"), "1 10 10\n2 sideways\n");
    struct Case {
        Command command;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {headless::runCommand, {}, "run needs --level N or --from-start"},
        {headless::runCommand, {"--from-start", "--level", "2"}, "not both"},
        {headless::runCommand, {"--level", "one"}, "--level needs a level number"},
        {headless::runCommand, {"--level", "1", "--frames", "-4"}, "--frames needs a frame count"},
        {headless::runCommand, {"--level", "1", "--bogus"}, "unknown option --bogus"},
        {headless::runCommand, {"--level", "1", "--taps", dir.file("bad.taps")}, "line 2: expected"},
        {headless::pathCommand, {"--level", "1", "--from", "1,2"}, "path needs --level N --from X,Y --to X,Y"},
        {headless::pathCommand, {"--level", "1", "--from", "1;2", "--to", "3,4"}, "--from needs X,Y"},
        {headless::screenshotCommand, {"--demo"}, "screenshot needs --out FILE.png"},
        {headless::screenshotCommand, {"--demo", "--level", "2", "--out", "x.png"}, "one of --level N, --from-start and --demo"},
        {headless::screenshotCommand, {"--demo", "--out", "x.png", "--pixels", "0x9"}, "--pixels needs WxH"},
        {headless::verifyLevelsCommand, {"--frames"}, "--frames needs a value"},
        {headless::verifyLevelsCommand, {"--solver-budget", "-1"}, "--solver-budget needs seconds"},
        {headless::solveCommand, {}, "solve needs --level N"},
        {headless::solveCommand, {"--level", "2", "--budget", "0"}, "--budget needs seconds above 0"},
        {headless::solveCommand, {"--level", "2", "--budget", "5s"}, "--budget needs seconds above 0"},
        {headless::solveCommand, {"--level", "2", "--bogus"}, "unknown option --bogus"},
        {headless::demoCommand, {"--taps", dir.file("missing.taps")}, "cannot read"},
    };
    for (const Case& c : cases) {
        Result r = call(c.command, c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << "wanted \"" << c.says << "\" in: " << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(HeadlessCommands, TheDemoSeesExactlyTheScriptedInput) {
    TempDir dir;
    writeFile(dir.file("demo.taps"), "# three taps, one back key\n3 100 100\n3 200 200\n10 back\n40 480 320\n90 5 5 # after the run\n");
    Result r = call(headless::demoCommand, {"--frames", "60", "--taps", dir.file("demo.taps")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("demo: 60 frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 scripted events, 3 taps and 1 back keys reached the scene"), std::string::npos) << r.out;
    EXPECT_EQ(engine::director().runningScene(), nullptr); // the session cleaned up
}

TEST(HeadlessCommands, FramesStopAfterTheFrameThatDecides) {
    host::TapPlayer none;
    int calls = 0;
    headless::FrameRun run = headless::runFrames(none, 100, [&] { return ++calls == 3; });
    EXPECT_EQ(run.frames, 3u);
    EXPECT_TRUE(run.stopped);
    run = headless::runFrames(none, 4);
    EXPECT_EQ(run.frames, 4u);
    EXPECT_FALSE(run.stopped);
    engine::director().reset();
}

TEST(HeadlessCommands, ScreenshotDrawsOffscreenAtTheAskedSize) {
    TempDir dir;
    const std::string png = dir.file("demo.png");
    Result r = call(headless::screenshotCommand,
                    {"--demo", "--frames", "3", "--window", "480x320", "--pixels", "960x640", "--out", png});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("wrote " + png + " (960x640 pixels) after 3 frames"), std::string::npos) << r.out;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 640);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    // The demo's sky in a corner the scene leaves alone.
    const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels) + 100 * rgba->pitch + 20 * 4;
    EXPECT_EQ(px[0], 34);
    EXPECT_EQ(px[1], 52);
    EXPECT_EQ(px[2], 84);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);

    Result bad = call(headless::screenshotCommand, {"--demo", "--out", dir.file("no/such/folder/x.png")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("cannot write"), std::string::npos);
}

TEST(HeadlessCommands, JsonFieldsReadTheTopLevel) {
    headless::JsonFields f(R"( {"level": 3, "ispass": 1, "isover": false, "hero": {"x": 5, "ispass": 0},
        "entities": [{"type": 10}, [1, 2]], "note": "a \"b\"", "frames": 240, "won": true} )");
    EXPECT_EQ(f.number("level"), 3);
    EXPECT_TRUE(f.truthy("ispass")); // the hero's nested "ispass" is not the top level's
    EXPECT_FALSE(f.truthy("isover"));
    EXPECT_TRUE(f.truthy("won"));
    EXPECT_EQ(f.number("frames"), 240);
    EXPECT_EQ(f.text("note"), "a \"b\"");
    EXPECT_FALSE(f.has("hero"));
    EXPECT_FALSE(f.has("x"));
    for (const char* bad : {"", "[1]", "{\"a\": 1", "{\"a\" 1}", "{\"a\": {\"b\": 1}"}) EXPECT_FALSE(headless::JsonFields(bad).has("a")) << bad;
}

// The level commands as CI runs them, on a small map.
TEST(HeadlessProgram, RunPrintsTheLevelsStateAfterItsFrames) {
    Result r = program(std::string("run --level 1 --frames 5 --assets ") + TOVEL_FIXTURES);
    ASSERT_EQ(r.code, 0) << "exit 2: the level could not be started";
    headless::JsonFields state(r.out);
    EXPECT_EQ(state.number("level"), 1);
    EXPECT_EQ(state.number("frames"), 5);
    EXPECT_TRUE(state.has("ispass"));
    EXPECT_TRUE(state.has("isover"));
    // The same run again gives the same answer, byte for byte.
    EXPECT_EQ(program(std::string("run --level 1 --frames 5 --assets ") + TOVEL_FIXTURES).out, r.out);
}

// A tap at the window point the answer gives for a strip cell is the
// strip's: it uses the cell's tool and the level plays on as if nothing was
// tapped, while a tap on the ground sends the hero off.
TEST(HeadlessProgram, ATapOnAStripCellIsTheStripsNotTheMaps) {
    TempDir dir;
    // The stamina introduction of a first level played takes the first tap,
    // and the free gift of level 1 the next: every run closes both first.
    const std::string closeTip = "5 480 320\n8 tip close\n";
    writeFile(dir.file("idle.taps"), closeTip);
    const std::string base = std::string("run --level 1 --frames 60 --assets ") + TOVEL_FIXTURES + "/strip";
    Result idle = program(base + " --taps " + dir.file("idle.taps"));
    ASSERT_EQ(idle.code, 0);
    std::smatch m;
    std::regex revive(R"re("toolname": "revive", "count": 1, "cell": 8, "selected": false, "tapx": ([0-9.]+), "tapy": ([0-9.]+))re");
    ASSERT_TRUE(std::regex_search(idle.out, m, revive)) << "the seeded revive in the first slot: " << idle.out;
    writeFile(dir.file("cell.taps"), closeTip + "10 " + m[1].str() + " " + m[2].str() + "\n");
    writeFile(dir.file("ground.taps"), closeTip + "10 600 40\n");
    // The revive tool is spent (its count goes to 0); everything else is as
    // if nothing was tapped.
    std::string spent = idle.out;
    const std::string before = m[0].str();
    std::string after = before;
    after.replace(after.find("\"count\": 1"), 10, "\"count\": 0");
    spent.replace(spent.find(before), before.size(), after);
    EXPECT_EQ(program(base + " --taps " + dir.file("cell.taps")).out, spent);
    EXPECT_NE(program(base + " --taps " + dir.file("ground.taps")).out, idle.out);
}

TEST(HeadlessProgram, VerifyLevelsFailsForALevelWithoutAWinningSolution) {
    TempDir dir;
    fs::create_directories(dir.path / "solutions");
    fs::create_directories(dir.path / "empty");
    const std::string runner = std::string(" --runner ") + TOVEL_HEADLESS_BIN;
    Result none = program("verify-levels --solver-budget 0 --assets " + dir.file("empty") + runner);
    EXPECT_EQ(none.code, 1) << "exit 2: verify-levels could not run";
    EXPECT_NE(none.out.find("no levels in"), std::string::npos) << none.out;

    const std::string base = std::string("verify-levels --solver-budget 0 --assets ") + TOVEL_FIXTURES + " --solutions " +
                             dir.file("solutions") + " --frames 20" + runner;
    Result missing = program(base);
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("level 1: not won (no solution at " + dir.file("solutions") + "/1.taps)"),
              std::string::npos)
        << missing.out;

    writeFile(dir.file("solutions/1.taps"), "# taps nowhere\n2 10 600\n");
    Result idle = program(base);
    EXPECT_EQ(idle.code, 1);
    EXPECT_NE(idle.out.find("level 1: not won (undecided after 20 frames)"), std::string::npos) << idle.out;
    EXPECT_NE(idle.out.find("verify-levels: 0 of 1 levels won"), std::string::npos) << idle.out;
}

// The shipped levels one after another in one run, each won and left
// through the result's "continue": the solutions follow each other, each
// after a press (the stamina introduction shows only on the first level,
// so the later solutions leave out the tap that closes it, the line after
// the comment that says so). The best
// results are read back from the run's database.
TEST(HeadlessProgram, ShippedLevelsPlayedThroughTheResultsNextButton) {
    TempDir dir;
    std::string chain;
    int levels = 0;
    for (int n = 1; fs::exists(fs::path(TOVEL_SOURCE_DIR) / "assets/levels" / (std::to_string(n) + ".taps")); ++n) {
        std::ifstream in(fs::path(TOVEL_SOURCE_DIR) / "assets/levels" / (std::to_string(n) + ".taps"));
        if (n > 1) chain += "1 press continue\n";
        bool closesStaminaTip = false;
        for (std::string line; std::getline(in, line);) {
            const bool skip = n > 1 && closesStaminaTip;
            closesStaminaTip = line.rfind("# First, the stamina introduction", 0) == 0;
            if (!skip) chain += line + "\n";
        }
        levels = n;
    }
    ASSERT_GE(levels, 2);
    writeFile(dir.file("chain.taps"), chain);
    fs::create_directories(dir.file("data"));
    Result r = program("run --level 1 --taps " + dir.file("chain.taps") + " --frames " + std::to_string(levels * 2400) +
                       " --data-dir " + dir.file("data"));
    ASSERT_EQ(r.code, 0);
    headless::JsonFields state(r.out);
    EXPECT_EQ(state.number("currentlevel"), levels) << r.out.substr(0, 400);
    EXPECT_NE(r.out.find("\"overlay\": {\"which\": \"score\", \"stars\": 3"), std::string::npos)
        << "the last level's result shows";

    std::string error;
    sqlite3* db = store::openDatabase(dir.file("data/tovel.db"), store::OpenMode::Existing, &error);
    ASSERT_NE(db, nullptr) << error;
    SqlRows rows =
        sql_select(db, "select level,isget,islock,keynum,toolscores,timescore from tovellevel order by level");
    store::closeDatabase(db);
    ASSERT_EQ(rows.rows.size(), static_cast<size_t>(levels)) << "a row per shipped level";
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        EXPECT_EQ(rows.cell(n - 1, 1), "1") << "cleared through its result";
        EXPECT_EQ(rows.cell(n - 1, 2), "0") << "open";
        // Every key is worth 100: the level's own best, not the last level's.
        EXPECT_EQ(rows.cell(n - 1, 4), std::to_string(100 * std::stoi(rows.cell(n - 1, 3))));
        EXPECT_TRUE(rows.cell(n - 1, 5) == "0" || rows.cell(n - 1, 5) == "100") << rows.cell(n - 1, 5);
    }
}

// Level 1 won, then left through the result's level grid button; level 2
// chosen there and started from the pre-level shop, and won with its
// solution (without the tap that closes the stamina introduction, which
// shows only once). A run that stops on the level grid says so.
TEST(HeadlessProgram, ALevelChosenOnTheLevelGridStartsFromThePreLevelShop) {
    auto solution = [](int n, bool closesStaminaTip) {
        std::ifstream in(fs::path(TOVEL_SOURCE_DIR) / "assets/levels" / (std::to_string(n) + ".taps"));
        std::string text;
        bool skipNext = false;
        for (std::string line; std::getline(in, line);) {
            if (!skipNext) text += line + "\n";
            skipNext = !closesStaminaTip && line.rfind("# First, the stamina introduction", 0) == 0;
        }
        return text;
    };
    TempDir dir;
    const std::string toGrid = solution(1, true) + "1 press info\n";
    writeFile(dir.file("grid.taps"), toGrid + "1 press back\n");
    writeFile(dir.file("chain.taps"), toGrid + "1 press 2\n1 press startbt\n" + solution(2, false));
    struct Case {
        const char* taps;
        int frames;
        const char* screen;
        int currentlevel;
    };
    for (const Case& c : {Case{"grid.taps", 1600, "worlds", 1}, Case{"chain.taps", 4800, "level", 2}}) {
        SCOPED_TRACE(c.taps);
        fs::remove_all(dir.file("data"));
        fs::create_directories(dir.file("data"));
        Result r = program("run --level 1 --taps " + dir.file(c.taps) + " --frames " + std::to_string(c.frames) +
                           " --data-dir " + dir.file("data"));
        ASSERT_EQ(r.code, 0);
        headless::JsonFields state(r.out);
        EXPECT_EQ(state.number("currentlevel"), c.currentlevel) << r.out.substr(0, 400);
        EXPECT_NE(r.out.find(std::string("\"screen\": \"") + c.screen + "\""), std::string::npos)
            << r.out.substr(0, 400);
        if (c.currentlevel == 2) {
            EXPECT_NE(r.out.find("\"overlay\": {\"which\": \"score\""), std::string::npos) << "level 2 won";
        }
    }
}

// The levels that teach a tool cannot be won without it: their solutions
// replayed without their taps on tool cells (`cell` lines) lose or stay
// undecided. (Level 15's cloak is also put on by a new player's forced step
// as he picks it up, so it is not one of them here.)
TEST(HeadlessProgram, ToolLevelsCannotBeWonWithoutTheirTools) {
    TempDir dir;
    for (int level : {11, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const fs::path solution = fs::path(TOVEL_SOURCE_DIR) / "assets/levels" / (std::to_string(level) + ".taps");
        ASSERT_TRUE(fs::exists(solution));
        std::ifstream in(solution);
        std::string withTools, withoutTools;
        int toolTaps = 0;
        for (std::string line; std::getline(in, line);) {
            withTools += line + "\n";
            const bool onStrip = line.find(" cell ") != std::string::npos;
            toolTaps += onStrip;
            if (!onStrip) withoutTools += line + "\n";
        }
        ASSERT_GT(toolTaps, 0) << "the solution uses a tool";
        const std::string name = std::to_string(level);
        writeFile(dir.file(name + "-with.taps"), withTools);
        writeFile(dir.file(name + "-without.taps"), withoutTools);
        fs::create_directories(dir.file(name + "-a"));
        fs::create_directories(dir.file(name + "-b"));
        Result won = program("run --level " + name + " --taps " + dir.file(name + "-with.taps") +
                             " --until-decided --data-dir " + dir.file(name + "-a"));
        EXPECT_EQ(won.code, 0) << "the solution wins";
        Result without = program("run --level " + name + " --taps " + dir.file(name + "-without.taps") +
                                 " --until-decided --data-dir " + dir.file(name + "-b"));
        EXPECT_TRUE(without.code == 3 || without.code == 4) << "exit " << without.code;
    }
}

// A new player's level 1 stops at the hand pointing at the bed: the shipped
// solution taps the step's button, and without those taps the level stays
// frozen under the step and is never won.
TEST(HeadlessProgram, ASolutionThatIgnoresAForcedStepFails) {
    TempDir dir;
    const fs::path shipped = fs::path(TOVEL_SOURCE_DIR) / "assets/levels/1.taps";
    const std::string runner = std::string(" --runner ") + TOVEL_HEADLESS_BIN;
    fs::create_directories(dir.path / "with");
    fs::create_directories(dir.path / "without");
    fs::copy_file(shipped, dir.path / "with/1.taps");
    // Where the step's button is, from the run's answer while it shows: the
    // solution's lines of its first half second (the introduction, the
    // gift), then a wait.
    std::ifstream head(shipped);
    std::string opening;
    for (std::string line; std::getline(head, line);)
        if (line.empty() || line[0] == '#' || std::stoi(line) < 30) opening += line + "\n";
    writeFile(dir.file("opening.taps"), opening);
    Result shown = program("run --level 1 --frames 90 --taps " + dir.file("opening.taps"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(shown.out, m, std::regex(R"re("which": "step", "step": 13, "tapx": ([0-9.]+), "tapy": ([0-9.]+))re")))
        << "the step shows after the gift: " << shown.out.substr(0, 600);
    const std::string onStep = " " + m[1].str() + " " + m[2].str();
    std::ifstream in(shipped);
    std::string without;
    int dropped = 0;
    for (std::string line; std::getline(in, line);) {
        const bool tapsTheStep = line.size() > onStep.size() && line.compare(line.size() - onStep.size(), onStep.size(), onStep) == 0;
        dropped += tapsTheStep;
        if (!tapsTheStep) without += line + "\n";
    }
    ASSERT_GT(dropped, 0) << "the solution taps the step's button";
    writeFile(dir.file("without/1.taps"), without);
    const std::string base = std::string("verify-levels --solver-budget 0 --frames 1500") + runner + " --solutions ";
    Result with = program(base + dir.file("with"));
    EXPECT_NE(with.out.find("level 1: won in"), std::string::npos) << with.out;
    Result ignoring = program(base + dir.file("without"));
    EXPECT_NE(ignoring.out.find("level 1: not won (undecided after 1500 frames)"), std::string::npos) << ignoring.out;
}

// A solution must win within the level's time limit: the run's frames are
// held against the "timelimit" its answer gives (here from a stand-in runner
// that answers like `run` does), 60 frames a second, the limit itself
// included.
TEST(HeadlessProgram, VerifyLevelsFailsAWinOverTheTimeLimit) {
    TempDir dir;
    fs::create_directories(dir.path / "solutions");
    writeFile(dir.file("solutions/1.taps"), "2 10 10\n");
    struct Case {
        int frames, limit;
        int code;
        const char* says;
    } cases[] = {
        {719, 12, 0, "level 1: won in 719 frames (11.98 s), within its limit of 12 s (720 frames)"},
        {720, 12, 0, "level 1: won in 720 frames (12.00 s), within its limit of 12 s (720 frames)"},
        {721, 12, 1, "level 1: too slow: won in 721 frames (12.02 s), over its limit of 12 s (720 frames)"},
        {1310, 12, 1, "level 1: too slow: won in 1310 frames (21.83 s), over its limit of 12 s (720 frames)"},
        {5000, 0, 0, "level 1: won in 5000 frames (83.33 s), no time limit"},
    };
    for (const Case& c : cases) {
        const std::string runner = dir.file("runner.sh");
        writeFile(runner, "#!/bin/sh\necho '{\"level\": 1, \"frames\": " + std::to_string(c.frames) +
                              ", \"timelimit\": " + std::to_string(c.limit) + ", \"ispass\": true, \"isover\": false}'\n");
        fs::permissions(runner, fs::perms::owner_all);
        Result r = program(std::string("verify-levels --solver-budget 0 --assets ") + TOVEL_FIXTURES + " --solutions " +
                           dir.file("solutions") + " --runner " + runner);
        EXPECT_EQ(r.code, c.code) << c.frames << " frames: " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("verify-levels: ") + (c.code == 0 ? "1" : "0") + " of 1 levels won in time"),
                  std::string::npos)
            << r.out;
    }
}

// The run's answer carries the played level's own limit: level 4's 11 s,
// where its neighbours have 35 s and 23 s.
TEST(HeadlessProgram, RunGivesTheLevelsTimeLimit) {
    TempDir dir;
    fs::copy_file(fs::path(TOVEL_FIXTURES) / "1.tmx", dir.path / "4.tmx");
    headless::JsonFields state(program("run --level 4 --frames 2 --assets " + dir.path.string()).out);
    EXPECT_EQ(state.number("timelimit"), 11);
}

} // namespace

// A new player's way in, in one tap script: the start screen and its daily
// reward, the title's start, world 1's door, level 1 on the grid, the
// pre-level shop's first-run lead, level 1's solution, the result's
// "continue", and level 2's solution (without the stamina introduction,
// which only the first level shows).
TEST(HeadlessProgram, ANewPlayerGoesFromTheStartScreenThroughLevelOneToLevelTwo) {
    TempDir dir;
    std::string chain = "1 press getbt\n1 press start\n1 press door\n1 press 1\n1 press lead\n";
    for (int n : {1, 2}) {
        if (n == 2) chain += "1 press continue\n";
        std::ifstream in(fs::path(TOVEL_SOURCE_DIR) / "assets/levels" / (std::to_string(n) + ".taps"));
        bool closesStaminaTip = false;
        for (std::string line; std::getline(in, line);) {
            const bool skip = n > 1 && closesStaminaTip;
            closesStaminaTip = line.rfind("# First, the stamina introduction", 0) == 0;
            if (!skip) chain += line + "\n";
        }
    }
    writeFile(dir.file("way-in.taps"), chain);
    fs::create_directories(dir.file("data"));
    Result r = program("run --from-start --frames 3000 --taps " + dir.file("way-in.taps") + " --data-dir " +
                       dir.file("data"));
    ASSERT_EQ(r.code, 0) << r.err;
    headless::JsonFields state(r.out);
    EXPECT_EQ(state.text("screen"), "level");
    EXPECT_EQ(state.number("currentlevel"), 2);
    EXPECT_NE(r.out.find("\"ispass\": true"), std::string::npos) << r.out.substr(0, 400);
    EXPECT_NE(r.out.find("\"overlay\": {\"which\": \"score\""), std::string::npos) << "level 2's result shows";
}

// From the start screen: the loading runs, a new player's daily reward
// shows over the title and is taken, the title's buttons can be pressed by
// name, the JSON names the screen and its overlay, and the run
// repeats frame for frame although the loader runs on a thread of its own.
TEST(HeadlessProgram, ARunFromTheStartScreenReachesTheTitleAndPressesItsButtons) {
    TempDir dir;
    const struct {
        const char* taps;
        const char* overlay; // JSON of "overlay"
    } cases[] = {
        {"", "{\"which\": \"reward\"}"},
        {"1 press getbt\n", "null"},
        {"1 press getbt\n1 press rank\n", "{\"which\": \"settings\"}"},
        {"1 press getbt\n1 press rank\n1 press close\n", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        writeFile(dir.file("title.taps"), c.taps);
        const std::string args = "run --from-start --frames 600 --taps " + dir.file("title.taps");
        Result first = program(args);
        ASSERT_EQ(first.code, 0) << first.out;
        headless::JsonFields f(first.out);
        EXPECT_EQ(f.text("screen"), "start");
        EXPECT_GE(f.number("loadingstep"), 12);
        EXPECT_NE(first.out.find("\"overlay\": " + std::string(c.overlay)), std::string::npos) << first.out;
        EXPECT_EQ(program(args).out, first.out);
    }
    EXPECT_EQ(program("run --from-start --level 1 --frames 5").code, 2);
}
