// verify-levels [--assets DIR] [--solutions DIR] [--frames N] [--runner PATH]
//               [--solver-budget SECONDS]
// Replays every shipped level's solution and says which are won within the
// level's time limit (as a new player plays it: each run starts on a fresh
// data folder). A solution that wins only after the limit fails: a player
// following it would lose the time score.
//
// Beside each, the solver's best (`solve --level N --budget SECONDS`, 60 s
// unless --solver-budget says otherwise, 0 for none): its frames and taps,
// how long it searched, and "too easy" when it wins with fewer than three
// taps of the player's own (taps that close a tip, a step or the gift do not
// count). The solver's report does not change the exit code.
//
// The shipped levels are the maps "1.tmx", "2.tmx", ... that the asset pack
// holds (looked up as the game looks them up). The solution of level N is
// the tap script "N.taps": in --solutions DIR when given, else beside the
// map in the asset pack, else in the sources' assets/levels folder. Each
// level runs in a process of its own (`run --until-decided` of this program,
// or of the tovel-headless that --runner names), so no level sees another's
// state.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/headless/commands.h"
#include "app/headless/json_fields.h"
#include "app/host/game_screens.h"
#include "app/host/host_setup.h"
#include "app/host/tap_script.h"
#include "engine/assets/file_utils.h"

extern char** environ;

namespace headless {
namespace {

constexpr long long kFramesPerSecond = 60;

struct Child {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs this program with `args`; its stdout is collected, its stderr kept in
// a file of `scratch` and read back.
Child runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& scratch) {
    Child child;
    std::vector<char*> argv;
    std::string self = program;
    argv.push_back(self.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return child;
    std::string errPath = scratch + "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        child.err = "cannot start " + self + "\n";
        return child;
    }
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) child.out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    child.err = readWhole(errPath);
    return child;
}

std::string lastLines(const std::string& text, int count) {
    size_t pos = text.size();
    while (count-- > 0 && pos > 0) {
        size_t nl = text.rfind('\n', pos - 1);
        pos = nl == std::string::npos ? 0 : nl;
    }
    return text.substr(pos);
}

// "12.50 s": frames as seconds of play.
std::string seconds(long long frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frames) / kFramesPerSecond);
    return text;
}

std::string solutionFor(int level, const std::string& solutionsDir) {
    std::string name = std::to_string(level) + ".taps";
    if (!solutionsDir.empty()) return std::filesystem::path(solutionsDir) / name;
    std::string inPack = engine::files().fullPath(name);
    if (!inPack.empty()) return inPack;
    return std::filesystem::path(TOVEL_SOURCE_DIR) / "assets" / "levels" / name;
}

// A level's fewest own taps under which it counts as too easy.
constexpr size_t kFewestOwnTaps = 3;

// The solver's line for level n, beside the shipped solution's figures.
std::string solverReport(const std::string& runner, int n, const std::string& assets, double budget,
                         const std::string& shipped, const std::string& scratch) {
    char budgetText[32];
    std::snprintf(budgetText, sizeof budgetText, "%g", budget);
    const auto started = std::chrono::steady_clock::now();
    Child child = runProgram(runner, {"solve", "--level", std::to_string(n), "--budget", budgetText, "--assets", assets},
                             scratch);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char searched[32];
    std::snprintf(searched, sizeof searched, "%.2f s", took);
    const std::string prefix = "level " + std::to_string(n) + ": solver: ";
    if (child.exitCode == kExitLost) return prefix + "no win within " + budgetText + " s of search (" + shipped + ")";
    // The first line of the solution: "# Level N: won by the solver in F
    // frames (S s of play) with T taps, P of them the player's own".
    static const std::regex header(R"(won by the solver in (\d+) frames \(([0-9.]+) s of play\) with (\d+) taps, (\d+) of them)");
    std::smatch m;
    if (child.exitCode != 0 || !std::regex_search(child.out, m, header))
        return prefix + "the search failed (exit code " + std::to_string(child.exitCode) + ") (" + shipped + ")";
    const size_t own = std::stoul(m[4].str());
    std::string line = prefix + "won in " + m[1].str() + " frames (" + m[2].str() + " s) with " + m[3].str() + " taps (" +
                       m[4].str() + " the player's own) after " + searched + " of search (" + shipped + ")";
    if (own < kFewestOwnTaps) line += "; too easy: won with fewer than three taps of the player's own";
    return line;
}

} // namespace

int verifyLevelsCommand(host::ArgReader& args, std::ostream& out, std::ostream& err) {
    host::HostOptions opts;
    std::string solutionsDir, runner = "/proc/self/exe", v;
    long long frames = static_cast<long long>(kDefaultMaxFrames);
    double solverBudget = 60;
    for (std::string o = args.next(); !o.empty(); o = args.next()) {
        if (o == "--assets") {
            if (args.value(v)) opts.assetsDir = v;
        } else if (o == "--solutions") {
            args.value(solutionsDir);
        } else if (o == "--runner") {
            args.value(runner);
        } else if (o == "--frames") {
            if (args.value(v) && !host::parseInt(v, 1, 100000000, frames)) args.fail("--frames needs a frame count from 1, not \"" + v + "\"");
        } else if (o == "--solver-budget") {
            char* end = nullptr;
            if (args.value(v)) {
                solverBudget = std::strtod(v.c_str(), &end);
                if (v.empty() || *end != '\0' || !(solverBudget >= 0) || solverBudget > 86400)
                    args.fail("--solver-budget needs seconds from 0 (none) to 86400, not \"" + v + "\"");
            }
        } else {
            args.fail("unknown option " + o);
        }
    }
    if (!args.error().empty()) {
        err << "tovel-headless verify-levels: " << args.error() << "\n" << usage();
        return 2;
    }
    if (!host::installLevelScreen()) {
        err << "tovel-headless: " << kNoLevelRuntime << "\n";
        return 2;
    }
    std::string assets = opts.assetsDir.empty() ? host::defaultAssetsDir() : opts.assetsDir;
    engine::files().setAssetRoot(assets);
    host::TempDir scratch("tovel-verify");

    int levels = 0, won = 0;
    for (int n = 1; n < 1000; ++n) {
        if (!engine::files().exists(std::to_string(n) + ".tmx")) continue;
        ++levels;
        std::string solution = solutionFor(n, solutionsDir);
        if (!std::filesystem::exists(solution)) {
            out << "level " << n << ": not won (no solution at " << solution << ")\n";
            continue;
        }
        Child child = runProgram(runner, {"run", "--level", std::to_string(n), "--taps", solution, "--until-decided", "--frames",
                               std::to_string(frames), "--assets", assets},
                              scratch.path());
        JsonFields state(child.out);
        const bool played = child.exitCode == 0 || child.exitCode == kExitLost || child.exitCode == kExitUndecided;
        if (!played || !state.has("ispass")) {
            out << "level " << n << ": not won (the run failed with exit code " << child.exitCode << ")\n";
            err << lastLines(child.err, 5);
            continue;
        }
        long long runFrames = state.number("frames");
        long long limit = state.number("timelimit"); // seconds; 0: none
        std::string used = std::to_string(runFrames) + " frames (" + seconds(runFrames) + ")";
        std::string against = limit > 0 ? "its limit of " + std::to_string(limit) + " s (" +
                                              std::to_string(limit * kFramesPerSecond) + " frames)"
                                        : "no time limit";
        if (state.truthy("ispass") && limit > 0 && runFrames > limit * kFramesPerSecond) {
            out << "level " << n << ": too slow: won in " << used << ", over " << against << "\n";
        } else if (state.truthy("ispass")) {
            ++won;
            out << "level " << n << ": won in " << used << ", " << (limit > 0 ? "within " : "") << against << "\n";
        } else if (state.truthy("isover")) {
            out << "level " << n << ": not won (lost after " << runFrames << " frames)\n";
        } else {
            out << "level " << n << ": not won (undecided after " << runFrames << " frames)\n";
        }
        if (solverBudget > 0) {
            const host::TapScript shippedScript = host::loadTapScript(solution);
            const std::string shipped = "the shipped solution: " + std::to_string(runFrames) + " frames, " +
                                        std::to_string(shippedScript.events.size()) + " taps";
            out << solverReport(runner, n, assets, solverBudget, shipped, scratch.path()) << "\n";
        }
    }
    if (levels == 0) {
        out << "verify-levels: no levels in " << assets << "\n";
        return 1;
    }
    out << "verify-levels: " << won << " of " << levels << " levels won in time\n";
    return won == levels ? 0 : 1;
}

} // namespace headless
