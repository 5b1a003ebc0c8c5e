// solveRunningLevel on a small level: it finds a win from the level's state
// now, puts the level back exactly as it was, and its taps played from there
// win the level.
#include <cstdio>
#include <sstream>

#include "engine/director/director.h"
#include "game/level/level_snapshot.h"
#include "game/solver/level_solver.h"
#include "tests/game/hero/hero_fixture.h"

namespace {

class LevelSolverTest : public HeroTest {
protected:
    // The hero on the ground at the left, two pieces on the ground, the
    // third on a platform up a ladder, the door at the far right.
    GameScene* level() {
        return loadMap(edgeMap(), {{"hero", 40, 33, 40, 60},
                                   {"triangle1", 200, 40, 24, 24},
                                   {"triangle2", 700, 40, 24, 24},
                                   {"triangle3", 480, 296, 24, 24},
                                   {"door", 860, 33, 60, 80}});
    }

    // Plays the taps from now, as a tap script plays them: down in their
    // frame, up in the next. Returns the frames run until the level was
    // decided (0 if it was not within `most`).
    static uint64_t play(const std::vector<SolverTap>& taps, uint64_t most) {
        auto& input = engine::director().input();
        for (uint64_t frame = 1; frame <= most; ++frame) {
            for (const SolverTap& t : taps) {
                float x = 0, y = 0;
                if (std::sscanf(t.action.c_str(), "%f %f", &x, &y) != 2) continue;
                if (t.frame == frame) input.touchBegan(0, x, y);
                if (t.frame + 1 == frame) input.touchEnded(0, x, y);
            }
            engine::director().tick();
            if (GameScene::pGame->decided() != 0) return frame;
        }
        return 0;
    }
};

TEST_F(LevelSolverTest, FindsAWinPutsTheLevelBackAndItsTapsWin) {
    GameScene* g = level();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(person, nullptr);
    // A few frames in, so the search starts mid-play.
    for (int i = 0; i < 10; ++i) engine::director().tick();
    const LevelSnapshot before = takeLevelSnapshot();

    SolveOptions options;
    options.budgetSeconds = 60; // a safety net: the level is won in well under a second
    options.startFrame = 10;
    options.improve = false;
    SolveResult r = solveRunningLevel(options);
    ASSERT_TRUE(r.won);
    EXPECT_FALSE(r.exhausted);
    EXPECT_GT(r.states, 0u);
    ASSERT_FALSE(r.taps.empty());
    EXPECT_EQ(r.ownTaps, r.taps.size()) << "no overlay shows on this level";
    // Frames count from the level's start: the first tap comes after frame 10.
    EXPECT_GT(r.taps.front().frame, 10u);
    for (size_t i = 1; i < r.taps.size(); ++i) EXPECT_GE(r.taps[i].frame, r.taps[i - 1].frame + 2) << "tap " << i;

    EXPECT_EQ(firstDifference(before, takeLevelSnapshot()), "") << "the level is back as it was";
    EXPECT_EQ(g->decided(), 0);

    std::vector<SolverTap> fromNow = r.taps;
    for (SolverTap& t : fromNow) t.frame -= options.startFrame;
    const uint64_t decidedAt = play(fromNow, r.frames + 60);
    EXPECT_EQ(g->decided(), 2) << "the taps win";
    EXPECT_EQ(decidedAt, r.frames) << "in the frame the search saw";
}

} // namespace
