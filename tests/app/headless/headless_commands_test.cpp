// The headless host's commands: their usage errors, the frame machinery on
// the engine demo scene, offscreen screenshots, and the level commands run
// as the program CI runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/commands.h"
#include "app/headless/frame_runner.h"
#include "app/headless/json_fields.h"
#include "engine/director/director.h"
#include "game/store/database.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = 0;
    std::string out, err;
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

// Runs the built program; stdout collected, stderr dropped.
Result program(const std::string& args) {
    Result r;
    std::string line = std::string(TOVEL_HEADLESS_BIN) + " " + args + " 2>/dev/null";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return {-1, "", "popen failed"};
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("tovel-headless-test-" + std::to_string(getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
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

TEST(HeadlessProgram, VerifyLevelsFailsForALevelWithoutAWinningSolution) {
    TempDir dir;
    fs::create_directories(dir.path / "solutions");
    fs::create_directories(dir.path / "empty");
    const std::string runner = std::string(" --runner ") + TOVEL_HEADLESS_BIN;
    Result none = program("verify-levels --assets " + dir.file("empty") + runner);
    EXPECT_EQ(none.code, 1) << "exit 2: verify-levels could not run";
    EXPECT_NE(none.out.find("no levels in"), std::string::npos) << none.out;

    const std::string base = std::string("verify-levels --assets ") + TOVEL_FIXTURES + " --solutions " +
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
        Result r = program(std::string("verify-levels --assets ") + TOVEL_FIXTURES + " --solutions " +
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

// From the start screen: the loading runs, the title's buttons can be
// pressed by name, the JSON names the screen and its overlay, and the run
// repeats frame for frame although the loader runs on a thread of its own.
TEST(HeadlessProgram, ARunFromTheStartScreenReachesTheTitleAndPressesItsButtons) {
    TempDir dir;
    const struct {
        const char* taps;
        const char* overlay; // JSON of "overlay"
    } cases[] = {
        {"", "null"},
        {"1 press rank\n", "{\"which\": \"settings\"}"},
        {"1 press rank\n1 press close\n", "null"},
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
