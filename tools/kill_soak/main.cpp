// tovel-kill-soak: plays shipped levels' solutions with the headless host on
// one data folder and kills the process with SIGKILL at random moments.
// After every run it checks, with the game's own store code, that the
// progress database still decrypts, passes PRAGMA integrity_check, and has
// lost nothing that was visible before the run (a win once read back is
// committed); that a run which ended by itself stored the win it reported;
// and that the next start opens the save without a complaint. Every
// --fresh-every runs the folder starts empty again, so kills also land in
// a first start's seeding. Exit 0 when every check passed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/settings.h"
#include "game/store/settings_keys.h"
#include "tools/kill_soak/save_snapshot.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int kills = 100;
    unsigned seed = 1;
    int freshEvery = 25;
    std::string headless = TOVEL_SOAK_HEADLESS;
    std::string assets = TOVEL_SOAK_ASSETS;
    std::string solutions = TOVEL_SOAK_SOLUTIONS;
    std::string work;
};

const char* kUsage =
    "usage: tovel-kill-soak [--kills N] [--seed N] [--fresh-every N] [--work DIR]\n"
    "                       [--headless PATH] [--assets DIR] [--solutions DIR]\n"
    "  plays the solutions N.taps of --solutions on one data folder under --work\n"
    "  (default: a fresh temporary folder, removed when every check passed),\n"
    "  kills the player at random moments until N kills were made (default 100)\n"
    "  and checks the save after each run\n";

struct RunResult {
    bool killed = false;
    int exitCode = -1;
    double seconds = 0;
    std::string out, err;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

const char* const kIntroductionComment = "# First, the stamina introduction";

// Runs the headless host with `args`; with killAfter >= 0 sends SIGKILL
// after that many seconds (a run that ended first is not killed).
RunResult run(const Options& o, const std::vector<std::string>& args, double killAfter) {
    fs::path outPath = fs::path(o.work) / "run.out", errPath = fs::path(o.work) / "run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{o.headless};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    RunResult r;
    auto start = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, o.headless.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        r.err = std::string("cannot start ") + o.headless + ": " + std::strerror(rc);
        return r;
    }
    if (killAfter >= 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
        kill(pid, SIGKILL); // a process that ended is a zombie until waited for: no effect
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

// The number after "key": in the run's JSON, or -1.
int jsonInt(const std::string& json, const std::string& key) {
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return -1;
    return std::atoi(json.c_str() + at + key.size() + 4);
}

// A solution without the tap after the comment that says it closes the
// stamina introduction (app/headless/TAP_SCRIPTS.md).
std::string withoutIntroductionTap(const std::string& taps) {
    std::istringstream in(taps);
    std::string out;
    bool skipNext = false;
    for (std::string line; std::getline(in, line);) {
        const bool skip = skipNext;
        skipNext = line.rfind(kIntroductionComment, 0) == 0;
        if (!skip) out += line + "\n";
    }
    return out;
}

// Whether the game of this data folder has closed the stamina
// introduction: the settings file it will read at its next start says so.
bool introductionSeen(const std::string& dataDir) {
    engine::SettingsStore settings(dataDir + "settings.ini");
    return settings.getInt(settingkeys::kTiliTip) == 1;
}

// Whether the run's JSON holds "key": true.
bool jsonTrue(const std::string& json, const std::string& key) {
    return json.find("\"" + key + "\": true") != std::string::npos;
}

// The first line of the game's own that says the save is in trouble, or "".
std::string complaint(const std::string& err) {
    for (const char* words : {"cannot be opened", "lacks the game's tables", "cannot be saved", "cannot be created"})
        if (err.find(words) != std::string::npos) return words;
    return {};
}

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tovel-kill-soak: %s needs a value\n%s", name, kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        int n = 0;
        if (a == "--kills" && parseInt(value("--kills"), n) && n > 0) o.kills = n;
        else if (a == "--seed" && parseInt(value("--seed"), n)) o.seed = static_cast<unsigned>(n);
        else if (a == "--fresh-every" && parseInt(value("--fresh-every"), n) && n > 0) o.freshEvery = n;
        else if (a == "--work") o.work = value("--work");
        else if (a == "--headless") o.headless = value("--headless");
        else if (a == "--assets") o.assets = value("--assets");
        else if (a == "--solutions") o.solutions = value("--solutions");
        else if (a == "--help") { std::printf("%s", kUsage); return 0; }
        else {
            std::fprintf(stderr, "tovel-kill-soak: bad option or value at %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    std::vector<int> levels;
    for (int level = 1; level <= 999; ++level)
        if (fs::exists(fs::path(o.solutions) / (std::to_string(level) + ".taps"))) levels.push_back(level);
    if (levels.empty()) {
        std::fprintf(stderr, "tovel-kill-soak: no N.taps solutions in %s\n", o.solutions.c_str());
        return 2;
    }
    bool tempWork = o.work.empty();
    if (tempWork) {
        char pattern[] = "/tmp/tovel-kill-soak-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("tovel-kill-soak: mkdtemp");
            return 2;
        }
        o.work = pattern;
    }
    fs::create_directories(o.work);
    const std::string data = (fs::path(o.work) / "data").string() + "/";
    const std::string db = data + "tovel.db";
    // A solution closes the stamina introduction that a new player sees on
    // the first level played. Once this data folder's game has closed it,
    // the introduction no longer shows, and the solution is played without
    // that tap (else it would land on the map).
    const fs::path seenTaps = fs::path(o.work) / "taps-after-introduction";
    fs::create_directories(seenTaps);
    for (int level : levels)
        writeFile(seenTaps / (std::to_string(level) + ".taps"),
                  withoutIntroductionTap(readFile(fs::path(o.solutions) / (std::to_string(level) + ".taps"))));
    auto playArgs = [&](int level) {
        const fs::path dir = introductionSeen(data) ? seenTaps : fs::path(o.solutions);
        return std::vector<std::string>{"run", "--level", std::to_string(level), "--taps",
                                        (dir / (std::to_string(level) + ".taps")).string(),
                                        "--data-dir", data, "--assets", o.assets};
    };

    // Calibration: each level played to its end three times, on a fresh
    // folder. Kills fall anywhere in the longest level's fastest run (and a
    // little past it, so some runs end by themselves).
    fs::remove_all(data);
    fs::create_directories(data);
    double longest = 0;
    for (int level : levels) {
        double fastest = 1e9;
        for (int round = 0; round < 3; ++round) {
            RunResult r = run(o, playArgs(level), -1);
            // Won, lost or undecided: the run played to its end (a solution
            // may not win on a data folder that owns other tools).
            if (r.exitCode != 0 && r.exitCode != 3 && r.exitCode != 4) {
                std::fprintf(stderr, "tovel-kill-soak: level %d's solution did not play (exit %d)\n%s", level,
                             r.exitCode, r.err.c_str());
                return 1;
            }
            fastest = std::min(fastest, r.seconds);
        }
        longest = std::max(longest, fastest);
    }
    const double window = longest * 1.1;

    std::mt19937 random(o.seed);
    std::uniform_real_distribution<double> moment(0.0, window);
    int kills = 0, completed = 0, unwon = 0, runs = 0, failures = 0;
    long long winsKept = 0;
    std::string firstFailure;
    auto fail = [&](const std::string& what) {
        ++failures;
        std::fprintf(stderr, "tovel-kill-soak: run %d: %s\n", runs, what.c_str());
        if (firstFailure.empty()) {
            firstFailure = (fs::path(o.work) / "failure").string();
            fs::copy(data, firstFailure, fs::copy_options::recursive);
            std::fprintf(stderr, "tovel-kill-soak: the data folder is kept in %s\n", firstFailure.c_str());
        }
    };

    soak::SaveSnapshot before = soak::readSave(db);
    const auto started = Clock::now();
    while (kills < o.kills) {
        if (runs > 0 && runs % o.freshEvery == 0) {
            fs::remove_all(data);
            fs::create_directories(data);
            before = soak::SaveSnapshot{};
        }
        int level = levels[static_cast<size_t>(runs) % levels.size()];
        ++runs;
        RunResult r = run(o, playArgs(level), moment(random));
        soak::SaveSnapshot after = soak::readSave(db);
        if (!after.ok()) {
            fail("tovel.db " + after.error);
            before = soak::SaveSnapshot{};
            fs::remove_all(data);
            fs::create_directories(data);
            continue;
        }
        std::vector<std::string> lost = soak::lostSince(before, after);
        for (const std::string& l : lost) fail("lost " + l);
        if (r.killed) {
            ++kills;
            winsKept += before.wonLevels();
        } else if ((r.exitCode == 3 || r.exitCode == 4) && complaint(r.err).empty()) {
            // Lost or undecided: a solution may depend on what the player
            // owns (where a tool's cell sits), which differs on a used data
            // folder. Nothing was won, so nothing more to check.
            ++completed;
            ++unwon;
        } else if (r.exitCode != 0 || !jsonTrue(r.out, "ispass")) {
            fail("a run that was not killed ended badly (exit " + std::to_string(r.exitCode) + "): " + r.err);
        } else {
            ++completed;
            if (!complaint(r.err).empty()) fail("the run says \"" + complaint(r.err) + "\"");
            // It reported the win and exited: the win is stored.
            auto row = after.levels.find(level), next = after.levels.find(level + 1);
            int toolScore = jsonInt(r.out, "toolscores"), killScore = jsonInt(r.out, "killscores");
            int timeScore = jsonInt(r.out, "scores") - toolScore - killScore;
            if (row == after.levels.end() || (next != after.levels.end() && !next->second.open) ||
                row->second.timescore < timeScore || row->second.toolscores < toolScore ||
                row->second.killscores < killScore)
                fail("the win of level " + std::to_string(level) + " that the run reported is not stored");
        }
        // The next start opens the save and says nothing against it.
        RunResult start = run(o, {"run", "--level", std::to_string(level), "--frames", "1", "--data-dir", data,
                                  "--assets", o.assets},
                              -1);
        if (!complaint(start.err).empty()) fail("the next start says \"" + complaint(start.err) + "\"");
        if (start.exitCode != 0) fail("the next start failed (exit " + std::to_string(start.exitCode) + ")");
        soak::SaveSnapshot restarted = soak::readSave(db);
        if (!restarted.ok()) fail("after the next start, tovel.db " + restarted.error);
        for (const std::string& l : soak::lostSince(after, restarted)) fail("the next start lost " + l);
        before = restarted.ok() ? restarted : after;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("kill soak: %d kills in %d runs (%d ran to the end, %d of them without a win), %lld committed wins "
                "checked after kills, %d failures, %.1f s (seed %u, kill window %.0f ms)\n",
                kills, runs, completed, unwon, winsKept, failures, seconds, o.seed, window * 1000);
    if (failures == 0 && tempWork) fs::remove_all(o.work);
    return failures == 0 ? 0 : 1;
}
