// Level snapshots on shipped levels played from their solutions: a snapshot
// taken mid-level, restored, and run on with the same taps gives the same
// state as the first run on, field for field, and the restored run still wins.
//
// A level is started once per process by the headless host, and a second
// start in the same process does not begin the same way (the launch finds the
// first play's leftovers), so each level is played in a child process of its
// own, which reports what went wrong as text.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/headless/session.h"
#include "app/host/host_setup.h"
#include "app/host/tap_script.h"
#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/services/settings.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/level_snapshot.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace {

// The script being played and the run's frame count (frames from 1), copied
// beside a snapshot to run on from it.
struct Play {
    host::TapPlayer taps;
    uint64_t frames = 0;
};

// One frame as the headless host runs it: background work answered, the
// script's taps fed, one tick.
void frame(Play& p) {
    engine::mainQueue().waitForBackgroundWork();
    p.taps.beforeFrame(++p.frames, engine::director().input());
    engine::director().tick();
}

void runFrames(Play& p, int n) {
    for (int i = 0; i < n; ++i) frame(p);
}

struct Level {
    host::HostOptions opts;
    std::unique_ptr<headless::Session> session;
    host::TapScript script;

    explicit Level(int n) {
        opts.level = n;
        session = std::make_unique<headless::Session>(opts);
        script = host::loadTapScript(std::string(TOVEL_SOURCE_DIR) + "/assets/levels/" + std::to_string(n) + ".taps");
    }
    bool started() { return script.ok() && host::launchGame(opts) == host::GameStart::Level; }
};

int decided() { return GameScene::pGame ? GameScene::pGame->decided() : -1; }

// Runs `check` in a child process; its text ("" when all is well), or why
// the child gave none.
std::string inChild(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        std::string report = check() + "\n";
        ssize_t n = write(fds[1], report.data(), report.size());
        _exit(n == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) return "the child died: " + out;
    out.pop_back();
    return out;
}

// Plays the level from its solution to the win (at most maxFrames); true
// when it wins.
bool playToWin(Play& p, uint64_t maxFrames = 20000) {
    while (decided() == 0 && p.frames < maxFrames) frame(p);
    return decided() == 2;
}

// Plays the level once to learn its length W, then for snapshots at 30% and
// 70% of W: back to the start, on to the snapshot frame, run on, restore, run
// on again; the two run-ons must match, and the restored run must still win.
std::string checkLevel(int n) {
    std::ostringstream r;
    Level level(n);
    if (!level.started()) return "does not start";
    Play play{host::TapPlayer(level.script.events)};
    frame(play);
    LevelSnapshot start = takeLevelSnapshot();
    Play playAtStart = play;
    if (!playToWin(play)) return "the solution does not win";
    const uint64_t w = play.frames;
    for (uint64_t at : {w * 3 / 10, w * 7 / 10}) {
        if (at < 2) continue;
        const int runOn = static_cast<int>(std::min<uint64_t>(240, w - at));
        if (!restoreLevelSnapshot(start)) return "the start does not restore";
        play = playAtStart;
        runFrames(play, static_cast<int>(at - play.frames));
        if (decided() != 0) {
            r << "decided before frame " << at << " after going back to the start; ";
            continue;
        }
        LevelSnapshot s = takeLevelSnapshot();
        Play playAtSnapshot = play;
        runFrames(play, runOn);
        LevelSnapshot a = takeLevelSnapshot();
        if (!restoreLevelSnapshot(s)) r << "frame " << at << ": no restore; ";
        if (std::string d = firstDifference(s, takeLevelSnapshot()); !d.empty())
            r << "frame " << at << ", just restored: " << d << "; ";
        play = playAtSnapshot;
        runFrames(play, runOn);
        if (std::string d = firstDifference(a, takeLevelSnapshot()); !d.empty())
            r << "frame " << at << " + " << runOn << ": " << d << "; ";
        restoreLevelSnapshot(s);
        play = playAtSnapshot;
        if (!playToWin(play)) r << "frame " << at << ": the restored run does not win; ";
        else if (play.frames != w) r << "frame " << at << ": the restored run wins at " << play.frames << ", not " << w << "; ";
    }
    return r.str();
}

TEST(LevelSnapshot, RestoredRunsRepeatTheFirstAndStillWinOnEveryWorldOneLevel) {
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(inChild([n] { return checkLevel(n); }), "") << "level " << n;
}

// The comparison can fail: one field changed after the restored run on is
// named.
TEST(LevelSnapshot, TheComparisonNamesAPerturbedField) {
    struct Case {
        std::function<void()> perturb;
        std::string named; // part of the difference's text
    } cases[] = {
        {[] { person->x += 1; }, "Hero.x: "},
        {[] { engine::random().next(); }, "random.state: "},
        {[] { sGlobal::scores += 5; }, "sGlobal.scores: "},
        {[] { engine::director().actionManager().stopAll(person); }, "director.actions.entries"},
        {[] { engine::settings().setInt("snapshotprobe", 1); }, "settings.values"},
    };
    for (const Case& c : cases) {
        std::string d = inChild([&c] {
            Level level(9);
            if (!level.started()) return std::string("does not start");
            Play play{host::TapPlayer(level.script.events)};
            runFrames(play, 300);
            LevelSnapshot s = takeLevelSnapshot();
            Play playAtSnapshot = play;
            runFrames(play, 60);
            LevelSnapshot a = takeLevelSnapshot();
            restoreLevelSnapshot(s);
            play = playAtSnapshot;
            runFrames(play, 60);
            c.perturb();
            return firstDifference(a, takeLevelSnapshot());
        });
        EXPECT_NE(d.find(c.named), std::string::npos) << d;
    }
}

} // namespace
