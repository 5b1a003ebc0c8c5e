// The solver's tap driver on a small level: a move runs until the hero stops
// or something happens, a wait goes on from there, and a wait while nothing
// moves runs its whole length.
#include <algorithm>

#include "game/solver/tap_driver.h"
#include "tests/game/hero/hero_fixture.h"

namespace {

class TapDriverTest : public HeroTest {
protected:
    // The hero at the left of the ground, a piece on the way right, the door
    // far right.
    GameScene* level() {
        return loadMap(groundMap(), {{"hero", 40, 33, 40, 60}, {"triangle1", 400, 40, 24, 24}, {"door", 860, 33, 60, 80}});
    }
    static Origin* piece() {
        for (const auto& e : objects)
            if (e->type == kTriangleOne) return e.get();
        return nullptr;
    }
};

TEST_F(TapDriverTest, AMoveEndsWhenSomethingHappensAndAWaitGoesOnUntilTheHeroStops) {
    GameScene* g = level();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(person, nullptr);
    TapDriver driver;
    SolverOutcome start = driver.observe();
    ASSERT_EQ(start.end, SolverOutcome::End::Going);
    EXPECT_EQ(start.progress, 0);
    // The piece's place is among the taps; the hero stands still, so a wait
    // is offered too (after the places where something is).
    auto tapsAt = [](const SolverOutcome& o, float x0, float x1) {
        return std::count_if(o.moves.begin(), o.moves.end(), [&](const SolverMove& m) {
            return m.kind == SolverMove::Kind::Tap && m.x >= x0 && m.x <= x1;
        });
    };
    EXPECT_GE(tapsAt(start, 400, 424), 1);
    EXPECT_EQ(start.moves.front().kind, SolverMove::Kind::Tap) << "the piece before a wait";
    EXPECT_TRUE(std::any_of(start.moves.begin(), start.moves.end(), [](const SolverMove& m) { return !m.isTap(); }));

    // Past the piece: the move ends as he takes it, on his way.
    SolverOutcome taken = driver.play(SolverMove::tap(700, 50));
    ASSERT_EQ(taken.end, SolverOutcome::End::Going);
    EXPECT_TRUE(piece() == nullptr || piece()->state != 0) << "the piece is taken";
    EXPECT_FALSE(g->road.empty()) << "he is still walking";
    EXPECT_LT(person->x, 600);
    EXPECT_EQ(taken.progress, 3);
    EXPECT_LT(taken.frames, 200u);
    ASSERT_FALSE(taken.moves.empty());
    EXPECT_FALSE(taken.moves.front().isTap()) << "going on comes first while he walks";
    EXPECT_NE(taken.key, start.key);

    // Going on: the piece's flight to the door ends on the way, which ends
    // nothing; he walks until he stops at the tapped place.
    SolverOutcome there = driver.play(SolverMove::wait());
    ASSERT_EQ(there.end, SolverOutcome::End::Going);
    EXPECT_TRUE(g->road.empty());
    EXPECT_TRUE(driver.watch().heroStopped());
    EXPECT_NEAR(person->x + person->width / 2, 700, 4);
    EXPECT_EQ(piece(), nullptr) << "the flight is over";
    EXPECT_EQ(there.progress, 3);

    // Nothing moves any more: a wait runs its whole length, to a state the
    // search tells apart from none other (same key).
    SolverOutcome idle = driver.play(SolverMove::wait());
    EXPECT_EQ(idle.frames, TapDriver::kWaitFrames);
    EXPECT_EQ(idle.key, there.key);

    // A tap the path finder refuses (under the HUD's corner): the move is
    // over in its two frames.
    SolverOutcome refused = driver.play(SolverMove::tap(900, 620));
    EXPECT_EQ(refused.frames, 2u);
    EXPECT_EQ(refused.key, there.key);
}

} // namespace
