// demo [--frames N] [--taps FILE] [--out FILE.png] [shared options]
// Runs the engine demo scene headless (drawn offscreen when --out asks for
// a picture) and says what happened.
#include <memory>
#include <ostream>

#include "app/headless/commands.h"
#include "app/headless/frame_runner.h"
#include "app/headless/offscreen.h"
#include "app/headless/session.h"
#include "app/host/demo_scene.h"
#include "app/host/tap_script.h"
#include "engine/director/director.h"

namespace headless {

// Works in stages, each of which returns before the next begins if it fails: options and tap
// script with 2, the offscreen renderer and the picture file with 1.
int demoCommand(host::ArgReader& args, std::ostream& out, std::ostream& err) {
    host::HostOptions opts;
    std::string outPath, tapsPath, v;
    long long frames = 180;
    // An empty string ends the options. Errors are collected in args and looked at once, after the
    // loop.
    for (std::string o = args.next(); !o.empty(); o = args.next()) {
        if (args.shared(o, opts)) continue;
        if (o == "--out") {
            args.value(outPath);
        } else if (o == "--taps") {
            args.value(tapsPath);
        } else if (o == "--frames") {
            // The text is parsed only when value() delivered one, so v is not a leftover. A count
            // of 0 is refused, and without the option the run takes 180 frames.
            if (args.value(v) && !host::parseInt(v, 1, 100000000, frames)) args.fail("--frames needs a frame count from 1, not \"" + v + "\"");
        } else {
            args.fail("unknown option " + o);
        }
    }
    if (!args.error().empty()) {
        err << "tovel-headless demo: " << args.error() << "\n" << usage();
        return 2;
    }
    host::TapScript script;
    // Without --taps the script stays empty and the run gets no scripted events.
    if (!tapsPath.empty()) {
        script = host::loadTapScript(tapsPath);
        if (!script.ok()) {
            for (const auto& e : script.errors) err << "tovel-headless demo: " << tapsPath << ": " << e << "\n";
            return 2;
        }
    }

    // Declared before the offscreen renderer and so destroyed after it: the director lets go of
    // the renderer while the session still exists.
    Session session(opts);
    std::unique_ptr<Offscreen> offscreen;
    if (!outPath.empty()) {
        offscreen = std::make_unique<Offscreen>(static_cast<int>(opts.window.width), static_cast<int>(opts.window.height));
        if (!offscreen->ok()) {
            err << "tovel-headless demo: no offscreen renderer: " << offscreen->error() << "\n";
            return 1;
        }
    }
    engine::director().runWithScene(host::makeDemoScene());
    host::TapPlayer taps(script.events);
    FrameRun run = runFrames(taps, static_cast<uint64_t>(frames));
    const host::DemoStats& stats = host::demoStats();
    // The interval is in seconds, so 1/60 prints as 16.6667 ms.
    out << "demo: " << run.frames << " frames of " << engine::director().frameInterval() * 1000 << " ms, "
        << taps.delivered() << " scripted events, " << stats.taps << " taps and " << stats.backKeys
        << " back keys reached the scene\n";
    // At least one frame has been run by now, since the count starts from 1 and no stop test is
    // passed.
    if (offscreen) {
        if (!offscreen->savePNG(outPath)) {
            err << "tovel-headless demo: cannot write " << outPath << "\n";
            return 1;
        }
        out << "demo: wrote the last frame to " << outPath << "\n";
    }
    return 0;
}

} // namespace headless
