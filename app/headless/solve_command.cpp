// solve --level N [--budget SECONDS] [--taps FILE --frames F] [--first] [shared options]
// Starts level N as `run --level N` does (a fresh data folder: a new player,
// who sees the stamina introduction, tips, steps and gifts), searches tap
// sequences for a win (game/solver/level_solver.h) and prints the shortest
// win found as a tap script: a comment header with the frames and taps, then
// one line per tap. `run --level N --taps FILE` on a fresh data folder plays
// it back to the same win. A one-line summary goes to stderr. Exit code 0
// won, 3 no win found within the budget, 2 bad usage or a level that could
// not be started.
//
// With --taps FILE --frames F the first F frames of FILE are played first
// and the search starts from there (mid-level, as a hint does); the printed
// script is FILE's lines up to frame F, then the solver's. --first stops at
// the first win found instead of looking on for a shorter one.
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/headless/commands.h"
#include "app/headless/frame_runner.h"
#include "app/headless/session.h"
#include "app/host/tap_script.h"
#include "game/frontend/screen_report.h"
#include "game/solver/level_solver.h"

namespace headless {

namespace {

std::string secondsText(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

} // namespace

int solveCommand(host::ArgReader& args, std::ostream& out, std::ostream& err) {
    host::HostOptions opts;
    std::string v, tapsPath;
    double budget = 60;
    long long prefixFrames = -1;
    bool first = false;
    for (std::string o = args.next(); !o.empty(); o = args.next()) {
        if (args.shared(o, opts)) continue;
        if (o == "--budget") {
            char* end = nullptr;
            if (args.value(v)) {
                budget = std::strtod(v.c_str(), &end);
                if (v.empty() || *end != '\0' || !(budget > 0) || budget > 86400)
                    args.fail("--budget needs seconds above 0 (at most 86400), not \"" + v + "\"");
            }
        } else if (o == "--taps") {
            args.value(tapsPath);
        } else if (o == "--frames") {
            if (args.value(v) && !host::parseInt(v, 0, 100000000, prefixFrames)) args.fail("--frames needs a frame count, not \"" + v + "\"");
        } else if (o == "--first") {
            first = true;
        } else {
            args.fail("unknown option " + o);
        }
    }
    if (args.error().empty() && opts.level == 0) args.fail("solve needs --level N");
    if (args.error().empty() && tapsPath.empty() != (prefixFrames < 0)) args.fail("--taps FILE and --frames F go together");
    host::TapScript script;
    if (args.error().empty() && !tapsPath.empty()) {
        script = host::loadTapScript(tapsPath);
        for (const auto& e : script.errors) args.fail(tapsPath + ": " + e);
        for (const host::TapEvent& e : script.events)
            if (e.kind == host::TapEvent::Kind::Press || e.kind == host::TapEvent::Kind::Back)
                if (args.error().empty()) args.fail(tapsPath + ": line " + std::to_string(e.line) + ": the search starts from taps only (no press or back lines)");
    }
    if (!args.error().empty()) {
        err << "tovel-headless solve: " << args.error() << "\n" << usage();
        return 2;
    }
    Session session(opts);
    host::GameStart start = host::launchGame(opts);
    if (start == host::GameStart::NoLevelRuntime) {
        err << "tovel-headless: " << kNoLevelRuntime << "\n";
        return 2;
    }
    if (start != host::GameStart::Level) {
        err << "tovel-headless solve: level " << opts.level << " could not be started (see the log)\n";
        return 2;
    }
    // The prefix: the script's events up to frame F, played as `run` plays them.
    std::vector<host::TapEvent> prefix;
    for (const host::TapEvent& e : script.events)
        if (prefixFrames >= 0 && e.frame + 1 <= static_cast<uint64_t>(prefixFrames)) prefix.push_back(e);
    if (prefixFrames > 0) {
        host::TapPlayer player(prefix);
        player.setButtonFinder(screenButtonPoint);
        runFrames(player, static_cast<uint64_t>(prefixFrames));
    }
    SolveOptions options;
    options.budgetSeconds = budget;
    options.startFrame = prefixFrames > 0 ? static_cast<uint64_t>(prefixFrames) : 0;
    options.improve = !first;
    SolveResult r = solveRunningLevel(options);

    const std::string stats = std::to_string(r.states) + " states, " + std::to_string(r.plays) + " moves played, " +
                              secondsText(r.seconds) + " s";
    if (!r.won) {
        err << "tovel-headless solve: level " << opts.level << ": no win found within " << secondsText(budget) << " s ("
            << stats << (r.exhausted ? "; every state within reach was tried" : "") << ")\n";
        return 3;
    }
    // The header's first line is what verify-levels reads.
    const uint64_t total = options.startFrame + r.frames;
    out << "# Level " << opts.level << ": won by the solver in " << total << " frames ("
        << secondsText(static_cast<double>(total) / 60) << " s of play) with " << r.taps.size() << " taps, "
        << r.ownTaps << " of them the player's own";
    if (options.startFrame > 0) out << ", from frame " << options.startFrame;
    out << "\n"
        << "# (window " << opts.window.width << " x " << opts.window.height << ", seed " << opts.seed
        << ", a fresh data folder; search: " << stats << ")\n";
    if (!prefix.empty()) out << "# The first " << prefixFrames << " frames of " << tapsPath << ":\n";
    for (const host::TapEvent& e : prefix) out << host::formatTapEvent(e) << "\n";
    if (!prefix.empty()) out << "# Then the solver's:\n";
    for (const SolverTap& t : r.taps) {
        // As the shipped solutions write it, so tools that replay on a used
        // data folder know the line to leave out.
        if (t.answers == "stamina") out << "# First, the stamina introduction of the first level played: a tap closes it.\n";
        out << t.frame << " " << t.action;
        if (!t.answers.empty() && t.answers != "stamina") out << "  # closes or follows the " << t.answers << " showing";
        out << "\n";
    }
    err << "tovel-headless solve: level " << opts.level << ": won in " << total << " frames with " << r.taps.size()
        << " taps, " << r.ownTaps << " of them the player's own (" << stats << ", first win after "
        << secondsText(r.firstWinSeconds) << " s)\n";
    return 0;
}

} // namespace headless
