// run (--level N | --from-start) [--taps FILE] [--frames N] [--until-decided] [shared options]
// Plays a level headless, or the game from its start screen (the taps lead
// on from the title), and prints the final state as one JSON object
// (RUN_JSON.md). A run until decided (--until-decided, or no --frames) also
// says the outcome in its exit code: 0 won, 3 lost, 4 undecided when the
// frame limit came first.
#include <ostream>

#include "app/headless/commands.h"
#include "app/headless/frame_runner.h"
#include "app/headless/level_state.h"
#include "app/headless/session.h"
#include "app/host/tap_script.h"
#include "game/frontend/screen_report.h"

namespace headless {

int runCommand(host::ArgReader& args, std::ostream& out, std::ostream& err) {
    host::HostOptions opts;
    std::string tapsPath, v;
    long long frames = -1;
    bool untilDecided = false, fromStart = false;
    for (std::string o = args.next(); !o.empty(); o = args.next()) {
        if (args.shared(o, opts)) continue;
        if (o == "--taps") {
            args.value(tapsPath);
        } else if (o == "--frames") {
            if (args.value(v) && !host::parseInt(v, 0, 100000000, frames)) args.fail("--frames needs a frame count, not \"" + v + "\"");
        } else if (o == "--from-start") {
            fromStart = true;
        } else if (o == "--until-decided") {
            untilDecided = true;
        } else {
            args.fail("unknown option " + o);
        }
    }
    if (args.error().empty() && opts.level == 0 && !fromStart) args.fail("run needs --level N or --from-start");
    if (args.error().empty() && opts.level != 0 && fromStart) args.fail("run takes --level N or --from-start, not both");
    if (!args.error().empty()) {
        err << "tovel-headless run: " << args.error() << "\n" << usage();
        return 2;
    }
    host::TapScript script;
    if (!tapsPath.empty()) {
        script = host::loadTapScript(tapsPath);
        if (!script.ok()) {
            for (const auto& e : script.errors) err << "tovel-headless run: " << tapsPath << ": " << e << "\n";
            return 2;
        }
    }
    // Without --frames the run goes on until the level is decided.
    if (frames < 0) untilDecided = true;
    const uint64_t maxFrames = frames >= 0 ? static_cast<uint64_t>(frames) : kDefaultMaxFrames;

    Session session(opts);
    host::GameStart start = host::launchGame(opts);
    if (start == host::GameStart::NoLevelRuntime) {
        err << "tovel-headless: " << kNoLevelRuntime << "\n";
        return 2;
    }
    if (fromStart && start != host::GameStart::StartScene) {
        err << "tovel-headless run: " << host::describe(start) << "\n";
        return 2;
    }
    if (!fromStart && start != host::GameStart::Level) {
        err << "tovel-headless run: level " << opts.level << " could not be started (see the log)\n";
        return 2;
    }
    host::TapPlayer taps(script.events);
    taps.setButtonFinder(screenButtonPoint);
    FrameRun run = runFrames(taps, maxFrames, untilDecided ? std::function<bool()>(levelDecided) : nullptr);
    if (const host::TapEvent* w = taps.waitingPress())
        err << "tovel-headless run: " << tapsPath << ": line " << w->line << ": still waiting to press \"" << w->name
            << "\" after " << run.frames << " frames\n";
    out << levelStateJson(opts.level, run.frames) << "\n";
    if (!untilDecided) return 0;
    switch (levelOutcome()) {
        case LevelOutcome::Won: return 0;
        case LevelOutcome::Lost: return kExitLost;
        case LevelOutcome::Undecided: break;
    }
    return kExitUndecided;
}

} // namespace headless
