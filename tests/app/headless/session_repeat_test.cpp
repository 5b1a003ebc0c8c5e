// A level launched after an earlier session in the same process ended (in
// the middle of a level, as when the application is closed) plays as it
// does in a fresh process: only its own hero runs, and its solution wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/headless/session.h"
#include "app/host/host_setup.h"
#include "app/host/tap_script.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "game/actors/origin.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"

namespace {

struct Outcome {
    int decided = 0;    // GameScene::decided() at the end
    int heroes = 0;     // the most heroes seen in the lists in one frame
};

// Plays level n with its solution for at most `frames` frames in a session
// of its own.
Outcome play(int n, uint64_t frames) {
    host::HostOptions opts;
    opts.level = n;
    headless::Session session(opts);
    host::TapScript script =
        host::loadTapScript(std::string(TOVEL_SOURCE_DIR) + "/assets/levels/" + std::to_string(n) + ".taps");
    Outcome out;
    if (!script.ok() || host::launchGame(opts) != host::GameStart::Level) return {-1, 0};
    host::TapPlayer taps(script.events);
    for (uint64_t f = 1; f <= frames; ++f) {
        engine::mainQueue().waitForBackgroundWork();
        taps.beforeFrame(f, engine::director().input());
        engine::director().tick();
        // (Counted by kind: a scene made later can take a freed one's address.)
        int heroes = 0;
        for (const auto& e : objects) heroes += e->type == kHero;
        out.heroes = std::max(out.heroes, heroes);
        if (GameScene::pGame && GameScene::pGame->decided() != 0) break;
    }
    out.decided = GameScene::pGame ? GameScene::pGame->decided() : -1;
    return out;
}

TEST(SessionRepeat, ALevelAfterAnEndedSessionRunsOnlyItsOwnEntitiesAndWins) {
    Outcome first = play(2, 200); // ended mid-level, without the level's teardown
    EXPECT_EQ(first.decided, 0);
    EXPECT_EQ(first.heroes, 1);
    Outcome second = play(2, 5000);
    EXPECT_EQ(second.heroes, 1) << "the first session's hero runs in the second";
    EXPECT_EQ(second.decided, 2) << "the solution wins as in a fresh process";
}

} // namespace
