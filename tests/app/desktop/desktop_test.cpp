// The desktop host: its options, no display, short runs in a window on
// SDL's offscreen driver (with the SDL renderer and with the GLES one), and
// recording that replays frame for frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/desktop_host.h"
#include "app/desktop/desktop_options.h"
#include "app/desktop/input_route.h"
#include "app/desktop/save_warning.h"
#include "app/host/tap_script.h"
#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/scene/label.h"
#include "game/store/save_status.h"
#include "tests/support/unwritable.h"

namespace fs = std::filesystem;
using engine::sdl::InputEvent;

namespace {

// Builds an argv as main would get it, with the program name first. The arguments are taken by
// value because argv needs writable characters, and these copies live until the parser has
// returned.
bool parse(std::vector<std::string> args, desktop::DesktopOptions& o, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("tovel")};
    for (auto& a : args) argv.push_back(a.data());
    return desktop::parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), o, &error);
}

TEST(DesktopOptions, ReadsItsOwnAndTheSharedOptions) {
    desktop::DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--record", "1.taps", "--level", "3", "--window", "1280x720", "--frames", "9"}, o, error)) << error;
    EXPECT_EQ(o.recordPath, "1.taps");
    EXPECT_EQ(o.host.level, 3);
    EXPECT_EQ(o.host.window, engine::Size(1280, 720));
    EXPECT_EQ(o.maxFrames, 9);
    EXPECT_EQ(o.renderer, "sdl");
    EXPECT_EQ(o.statistics, -1); // the stored setting stands
    // Parses into the same options object again, so this call overrides only what it names. The
    // offset is stored in seconds: +02:00 is 2 * 3600 = 7200.
    ASSERT_TRUE(parse({"--renderer", "gles", "--statistics", "on", "--utc-offset", "+02:00"}, o, error)) << error;
    EXPECT_EQ(o.renderer, "gles");
    EXPECT_EQ(o.statistics, 1);
    EXPECT_EQ(o.host.utcOffsetSeconds, 7200);
    // Each case pairs a faulty command line with words its error must contain. The match is on a
    // substring, so the message may say more around them.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {{{"--record"}, "--record needs a value"},
               {{"--frames", "0"}, "--frames needs a frame count"},
               {{"--fullscreen"}, "unknown option --fullscreen"},
               {{"--window", "wide"}, "--window needs WxH"},
               {{"--renderer", "vulkan"}, "--renderer is sdl or gles, not \"vulkan\""},
               {{"--renderer"}, "--renderer needs a value"},
               {{"--statistics", "yes"}, "--statistics is on or off"},
               {{"--utc-offset", "2"}, "--utc-offset needs +HH:MM"}};
    for (const Case& c : bad) {
        // Fresh options for each case, so nothing an earlier parse stored can carry over.
        desktop::DesktopOptions other;
        EXPECT_FALSE(parse(c.args, other, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A scratch folder that lives as long as the object. The process id keeps test processes running
// side by side apart, but two Dir objects in one process would share the path, and the first to go
// would delete it for both. The constructor clears leftovers of an earlier run that had the same
// id.
struct Dir {
    fs::path path = fs::temp_directory_path() / ("tovel-desktop-test-" + std::to_string(getpid()));
    Dir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Dir() { fs::remove_all(path); }
};

TEST(DesktopHost, WithoutADisplayItSaysSoAndPointsAtTheHeadlessHost) {
    setenv("SDL_VIDEODRIVER", "x11", 1); // named, so SDL falls back to nothing
    // With the driver fixed to x11 and no DISPLAY to connect to, opening a window fails even on a
    // machine that has a desktop. The host must then return 3 instead of running.
    unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    int code = desktop::runDesktop({});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 3);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("tovel-headless run --level 1"), std::string::npos) << err;
}

TEST(DesktopHost, RunsFramesInAWindowOnTheOffscreenDriver) {
    // Offscreen video, software rendering and dummy audio let the host run on a machine without
    // screen, GPU or sound card. setenv changes the whole process, so later tests that need other
    // drivers set them again.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Dir dir;
    desktop::DesktopOptions o;
    o.maxFrames = 5;
    o.recordPath = (dir.path / "play.taps").string();
    o.host.dataDir = (dir.path / "data").string() + "/";
    testing::internal::CaptureStdout();
    int code = desktop::runDesktop(o);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    // Nobody touches the window during the five frames, so the recording holds no events, yet the
    // file is still written with its header.
    EXPECT_NE(out.find("wrote 0 events to " + o.recordPath), std::string::npos) << out;
    std::ifstream script(o.recordPath);
    std::string header;
    std::getline(script, header);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the header line free.
    EXPECT_EQ(header.rfind("# recorded by tovel: level 0, seed 0, window 960x640", 0), 0u) << header;
    // The director is shared by the whole process, so the host must not leave its scene running in
    // it.
    EXPECT_EQ(engine::director().runningScene(), nullptr);
}

// Banners named as the save warning names its own, anywhere under `node`.
int bannersUnder(const engine::Node* node) {
    int n = node->name() == desktop::SaveWarning::kBannerName ? 1 : 0;
    // Descends the whole tree, so a second banner is found even if it hangs deeper than the first.
    for (const auto& child : node->children()) n += bannersUnder(child.get());
    return n;
}

// Joins the labels directly under the banner, one per line. Labels nested deeper are not read, and
// children of other types are skipped.
std::string bannerText(const engine::Node* banner) {
    std::string text;
    for (const auto& child : banner->children())
        if (auto* label = dynamic_cast<const engine::Label*>(child.get())) text += label->string() + "\n";
    return text;
}

std::string readAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    // fgetc returns an int so that EOF stays distinct from a byte of value 255; a char here could
    // end the loop early or never.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

// The store reports from its writer thread; the host shows one banner with
// the cause and the path on whatever scene runs, for a few seconds, and
// writes one line, however many problems follow.
TEST(SaveWarning, TellsThePlayerOnceWhereProgressWouldGo) {
    // The director and the list of save problems both outlive a single test, so they are cleared
    // before and after. A problem left from another test would raise the banner too early here.
    engine::director().reset();
    store::clearSaveProblems();
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The inner block ends the warning's life before the stream it writes to is read back and
        // closed.
        desktop::SaveWarning warning(out);
        engine::director().runWithScene(engine::Scene::create());
        // Without a reported problem, frames pass and no banner may appear.
        for (int i = 0; i < 3; ++i) {
            engine::director().tick();
            warning.afterFrame();
        }
        EXPECT_EQ(warning.banner(), nullptr);
        EXPECT_EQ(bannersUnder(engine::director().runningScene()), 0);

        // Two causes arrive from another thread, as they would from the writer. The join makes
        // sure both are in before the next frame, so the banner has to choose, and the checks
        // below expect the first cause.
        std::thread([] {
            store::reportSaveProblem("database or disk is full", "/data/tovel/tovel.db");
            store::reportSaveProblem("disk I/O error", "/data/tovel/tovel.db");
        }).join();
        engine::director().tick();
        warning.afterFrame();
        ASSERT_NE(warning.banner(), nullptr);
        EXPECT_EQ(warning.banner()->parent(), engine::director().runningScene());
        std::string text = bannerText(warning.banner());
        EXPECT_NE(text.find("Progress cannot be saved: database or disk is full"), std::string::npos) << text;
        EXPECT_NE(text.find("/data/tovel/tovel.db"), std::string::npos) << text;

        // It follows a scene change, still alone.
        engine::director().replaceScene(engine::Scene::create());
        // These frames let the replacement take over and the banner move along. A count of exactly
        // 1 shows that it was carried across and not added a second time.
        for (int i = 0; i < 2; ++i) {
            engine::director().tick();
            warning.afterFrame();
        }
        EXPECT_EQ(bannersUnder(engine::director().runningScene()), 1);

        // Then it goes, and does not come back for later problems.
        for (uint64_t f = 0; f < desktop::SaveWarning::kShowFrames; ++f) {
            store::reportSaveProblem("disk I/O error", "/data/tovel/tovel.db");
            engine::director().tick();
            warning.afterFrame();
        }
        EXPECT_EQ(warning.banner(), nullptr);
        EXPECT_EQ(bannersUnder(engine::director().runningScene()), 0);
        // The flag outlasts the banner: it says that the player was told, not that the banner is
        // still up.
        EXPECT_TRUE(warning.hasShown());
    }
    std::string lines = readAll(out);
    std::fclose(out);
    // Compared as a whole, so a second line or the later "disk I/O error" cause would fail the
    // test.
    EXPECT_EQ(lines, "tovel: progress cannot be saved to /data/tovel/tovel.db: database or disk is full\n");
    engine::director().reset();
    store::clearSaveProblems();
}

// A data folder the game may not write: the game plays on, and the host
// says once where progress would have gone. The game runs in a process of
// its own: the offscreen video driver unloads libraries at exit whose own
// allocations the leak checker would report.
TEST(DesktopHost, SaysOnceWhenProgressCannotBeSaved) {
    Dir dir;
    const std::string data = (dir.path / "data").string() + "/";
    fs::create_directories(data);
    testsupport::setUnwritable(data, true);
    // Declared after dir and therefore destroyed before it, so the folder is writable again when
    // Dir deletes it. This also holds when the test leaves early through the skip below.
    struct Restore {
        std::string path;
        ~Restore() { testsupport::setUnwritable(path, false); }
    } restore{data};
    // Some accounts, such as root, can write despite the permission bits. The condition under test
    // cannot be produced there, so the test is skipped.
    if (testsupport::isWritable(data)) GTEST_SKIP() << "this file system cannot make " << data << " read-only";

    // In this style googletest starts the test binary anew and runs this test from its top up to
    // the statement below. The child thus makes its own folder, named after its own process id,
    // and makes that one unwritable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child holds back the host's output and then prints a summary first, which the anchored
    // pattern matches. The line count stops at 2, meaning two or more: it looks for the warning
    // once, then again from one character further on. Leaving through _Exit skips the exit
    // handlers, and with them the leak check.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_RENDER_DRIVER", "software", 1);
            setenv("SDL_AUDIODRIVER", "none", 1);
            store::clearSaveProblems();
            desktop::DesktopOptions o;
            o.maxFrames = 5;
            o.host.dataDir = data;
            o.host.level = 1; // the level boot path loads the progress at once
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            int code = desktop::runDesktop(o);
            testing::internal::GetCapturedStdout();
            std::string err = testing::internal::GetCapturedStderr();
            const std::string line = "tovel: progress cannot be saved to " + data + "tovel.db";
            size_t at = err.find(line);
            int lines = at == std::string::npos ? 0 : (err.find(line, at + 1) == std::string::npos ? 1 : 2);
            std::fprintf(stderr, "exit %d, lines %d, database %s\n%s", code, lines,
                         fs::exists(data + "tovel.db") ? "written" : "absent", err.c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "^exit 0, lines 1, database absent\n");
}

// In a process of its own: the game keeps some state from one launch to the
// next in one process, and this is the test binary's second launch.
TEST(DesktopHost, PlaysALevelWithTheGlesRendererOnTheOffscreenDriver) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's stderr only, so the host's captured stdout is
    // copied there. The exit code carries the other checks: 0 needs a successful run and no scene
    // left running. The data folder is removed by hand because _Exit runs no destructors. llvmpipe
    // is Mesa's software rasteriser, which LIBGL_ALWAYS_SOFTWARE asks for.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            const fs::path data = fs::temp_directory_path() / ("tovel-desktop-gles-" + std::to_string(getpid()));
            desktop::DesktopOptions o;
            o.maxFrames = 5;
            o.renderer = "gles";
            o.host.level = 1;
            o.host.dataDir = data.string() + "/";
            testing::internal::CaptureStdout();
            int code = desktop::runDesktop(o);
            std::string out = testing::internal::GetCapturedStdout();
            fs::remove_all(data);
            std::fprintf(stderr, "%s", out.c_str());
            std::_Exit(code == 0 && engine::director().runningScene() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "tovel: OpenGL ES renderer \\(llvmpipe");
}

// Every touch and back key that reaches the engine, with its frame.
struct Watch : engine::TouchHandler, engine::KeyHandler {
    std::vector<std::string> seen;
    // Returning true claims the touch, so its later moves and its end are delivered here as well.
    bool onTouchBegan(engine::Touch& t) override { return note("began", t), true; }
    void onTouchMoved(engine::Touch& t) override { note("moved", t); }
    void onTouchEnded(engine::Touch& t) override { note("ended", t); }
    void onBackKey() override { seen.push_back(std::to_string(engine::director().frameCount()) + " back"); }
    void note(const char* what, const engine::Touch& t) {
        // A stream prints a whole float without decimals, giving "2 began 100,200"; std::to_string
        // would give 100.000000 and break the expected texts.
        std::ostringstream s;
        s << engine::director().frameCount() << " " << what << " " << t.location.x << "," << t.location.y;
        seen.push_back(s.str());
    }
};

// Ticks `frames` frames; before frame f, hands the route the events listed for f.
std::vector<std::string> play(desktop::InputRoute& route, int frames,
                              const std::vector<std::pair<int, InputEvent>>& events) {
    // Resetting restarts the frame count, so the frame numbers in the notes agree with f and two
    // plays can be compared.
    engine::director().reset();
    Watch watch;
    engine::director().touchDispatcher().add(&watch, -1000, true);
    engine::director().keyDispatcher().add(&watch);
    for (int f = 1; f <= frames; ++f) {
        for (const auto& [at, e] : events)
            if (at == f) route.deliver(e);
        // The route gets its turn after the frame's events are delivered and before the tick, so
        // an event listed for frame 2 is seen in frame 2. Events of the same frame keep their
        // order in the list.
        route.beforeFrame();
        engine::director().tick();
    }
    // The watch is a local object, so it must leave both dispatchers before this function returns.
    engine::director().touchDispatcher().remove(&watch);
    engine::director().keyDispatcher().remove(&watch);
    engine::director().reset();
    return watch.seen;
}

TEST(DesktopRecording, ARecordedPlayReplaysFrameForFrame) {
    Dir dir;
    const std::string path = (dir.path / "rec.taps").string();
    using K = InputEvent::Kind;
    // Three gestures: a press at frame 2 that is dragged and let go at 6, a back key at 7, and in
    // that same frame a second finger that stays down until 9.
    const std::vector<std::pair<int, InputEvent>> live = {
        {2, {K::TouchBegan, 0, {100, 200}}}, {3, {K::TouchMoved, 0, {150, 220}}}, {6, {K::TouchEnded, 0, {160, 230}}},
        {7, {K::Back, 0, {}}},               {7, {K::TouchBegan, 3, {5, 6}}},     {9, {K::TouchEnded, 3, {5, 6}}},
    };
    std::vector<std::string> recorded;
    {
        // The recorder is destroyed at the end of this block, before the file is loaded below.
        host::TapRecorder recorder(path, "test");
        desktop::InputRoute route(&recorder);
        recorded = play(route, 10, live);
    }
    // Presses became taps: down in their frame, up in the next; the drag is gone.
    std::vector<std::string> expected = {"2 began 100,200", "3 ended 100,200", "7 back", "7 began 5,6", "8 ended 5,6"};
    EXPECT_EQ(recorded, expected);

    auto script = host::loadTapScript(path);
    ASSERT_TRUE(script.ok());
    // Three events stand for five notes: a tap is stored once and its release follows a frame
    // later, so the two taps give four notes and the back key one.
    ASSERT_EQ(script.events.size(), 3u);
    host::TapPlayer replay(script.events);
    engine::director().reset();
    Watch watch;
    engine::director().touchDispatcher().add(&watch, -1000, true);
    engine::director().keyDispatcher().add(&watch);
    // The replay bypasses the route and feeds the director's input directly, with the frame number
    // deciding what is due. It runs the same ten frames as the recorded play.
    for (uint64_t f = 1; f <= 10; ++f) {
        replay.beforeFrame(f, engine::director().input());
        engine::director().tick();
    }
    engine::director().touchDispatcher().remove(&watch);
    engine::director().keyDispatcher().remove(&watch);
    engine::director().reset();
    // The notes include frame numbers, so equality means the same events, positions and timing.
    EXPECT_EQ(watch.seen, recorded);

    // Live input goes through as it came.
    desktop::InputRoute liveRoute(nullptr);
    // Without a recorder nothing is turned into taps: the drag keeps its move at 3 and its end at
    // 6, and the second finger lifts at 9 instead of 8.
    std::vector<std::string> direct = play(liveRoute, 10, live);
    std::vector<std::string> asItCame = {"2 began 100,200", "3 moved 150,220", "6 ended 160,230",
                                         "7 back",          "7 began 5,6",     "9 ended 5,6"};
    EXPECT_EQ(direct, asItCame);
}

} // namespace
