// screenshot (--level N | --from-start | --demo) --out FILE.png [--frames N] [--taps FILE]
//            [--pixels WxH] [shared options]
// Plays N frames (default 1) headless, drawing them with the SDL software
// renderer offscreen, and writes the last one to a PNG. --pixels sets the
// picture's size (default: the window's size in points, one pixel each).
#include <ostream>

#include "app/headless/commands.h"
#include "app/headless/frame_runner.h"
#include "app/headless/offscreen.h"
#include "app/headless/session.h"
#include "app/host/demo_scene.h"
#include "game/frontend/screen_report.h"
#include "app/host/tap_script.h"
#include "engine/director/director.h"

namespace headless {

// Checks all options and the tap script before starting anything. Returns 2 for bad usage or a
// game that did not start as asked, 1 when the renderer or the PNG fails, and 0 once the picture
// is written.
int screenshotCommand(host::ArgReader& args, std::ostream& out, std::ostream& err) {
    host::HostOptions opts;
    std::string outPath, tapsPath, v;
    // At least one frame must be drawn for there to be a picture, hence the default and the lower
    // bound of 1 below.
    long long frames = 1;
    bool demo = false, fromStart = false;
    engine::Size pixels;
    for (std::string o = args.next(); !o.empty(); o = args.next()) {
        // Shared options are tried first; what they take never reaches the chain below.
        if (args.shared(o, opts)) continue;
        if (o == "--out") {
            args.value(outPath);
        } else if (o == "--taps") {
            args.value(tapsPath);
        } else if (o == "--demo") {
            demo = true;
        } else if (o == "--from-start") {
            fromStart = true;
        } else if (o == "--frames") {
            if (args.value(v) && !host::parseInt(v, 1, 100000000, frames)) args.fail("--frames needs a frame count from 1, not \"" + v + "\"");
        } else if (o == "--pixels") {
            if (args.value(v) && !host::parseWindowSize(v, pixels)) args.fail("--pixels needs WxH, not \"" + v + "\"");
        } else {
            args.fail("unknown option " + o);
        }
    }
    // The three tests add up as 0 or 1 each, and level 0 means none given: --level 3 with --demo
    // makes 2 and fails, as does 0 for no choice at all.
    if (args.error().empty() && (opts.level != 0) + demo + fromStart != 1)
        args.fail("screenshot needs one of --level N, --from-start and --demo");
    if (args.error().empty() && outPath.empty()) args.fail("screenshot needs --out FILE.png");
    if (!args.error().empty()) {
        err << "tovel-headless screenshot: " << args.error() << "\n" << usage();
        return 2;
    }
    host::TapScript script;
    if (!tapsPath.empty()) {
        script = host::loadTapScript(tapsPath);
        if (!script.ok()) {
            for (const auto& e : script.errors) err << "tovel-headless screenshot: " << tapsPath << ": " << e << "\n";
            return 2;
        }
    }
    // A width of 0 or less stands for no --pixels; a 960x640 window then gives a 960x640 picture.
    if (pixels.width <= 0) pixels = opts.window;

    Session session(opts);
    // Declared after the session, so it is destroyed before the session shuts the application
    // down.
    Offscreen offscreen(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    if (!offscreen.ok()) {
        err << "tovel-headless screenshot: no offscreen renderer: " << offscreen.error() << "\n";
        return 1;
    }
    // The demo scene goes straight to the director, so it works without a level runtime.
    if (demo) {
        engine::director().runWithScene(host::makeDemoScene());
    } else {
        host::GameStart start = host::launchGame(opts);
        if (start == host::GameStart::NoLevelRuntime) {
            err << "tovel-headless: " << kNoLevelRuntime << "\n";
            return 2;
        }
        // A launch can end in another state than the one asked for, and a picture of the wrong
        // scene must not pass as success.
        if (fromStart && start != host::GameStart::StartScene) {
            err << "tovel-headless screenshot: " << host::describe(start) << "\n";
            return 2;
        }
        if (!fromStart && start != host::GameStart::Level) {
            err << "tovel-headless screenshot: level " << opts.level << " could not be started (see the log)\n";
            return 2;
        }
    }
    host::TapPlayer taps(script.events);
    taps.setButtonFinder(screenButtonPoint);
    // No stop condition is passed, unlike in run, so a level decided early does not cut the frame
    // count short.
    FrameRun run = runFrames(taps, static_cast<uint64_t>(frames));
    if (!offscreen.savePNG(outPath)) {
        err << "tovel-headless screenshot: cannot write " << outPath << "\n";
        return 1;
    }
    out << "wrote " << outPath << " (" << pixels.width << "x" << pixels.height << " pixels) after " << run.frames
        << " frames\n";
    return 0;
}

} // namespace headless
