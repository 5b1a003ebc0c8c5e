// The scarecrow: blind for 5 seconds after a teleport, no second teleport
// within 5 seconds, and the teleport itself with and without a scarecrow
// shadow on the map.
#include "game/shell/time.h"
#include "tests/game/guards/guard_fixture.h"

namespace {

class ScarecrowTest : public GuardTest {
protected:
    // The clock counts in seconds. Dividing by 1000.0 rather than 1000 keeps the fraction, so
    // advanceMs(1) moves it by 0.001 instead of by nothing.
    void advanceMs(int ms) { clock_->advance(ms / 1000.0); }

    // Frames until the scarecrow is home and may move again (callback 8).
    void untilHome(eScarecrow* s) {
        // The cap of 300 frames keeps a scarecrow that stays locked from hanging the run. The loop
        // ends silently either way, so a caller has to check canmove itself afterwards.
        for (int i = 0; i < 300 && !s->canmove; ++i) frames(1);
    }
};

} // namespace

TEST_F(ScarecrowTest, SeesNothingForFiveSecondsAfterATeleport) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eScarecrow* s = guard<eScarecrow>(scene, 100, kGround, 1);
    hero(scene, 300, kGround);
    EXPECT_TRUE(s->findhero()) << "its last teleport was 10 s before the level";
    // Puts the last teleport at the current clock reading, so the times in the steps below count
    // from this moment.
    s->lastteleport = clocktimeGetTime();
    struct Step {
        int ms;
        bool sees;
    };
    int elapsed = 0;
    // The times are totals since the teleport, and the loop advances by the difference: 0, 4999, 1
    // and 1 ms. At exactly 5000 ms the scarecrow is still blind; sight returns at 5001.
    for (Step step : {Step{0, false}, Step{4999, false}, Step{5000, false}, Step{5001, true}}) {
        advanceMs(step.ms - elapsed);
        elapsed = step.ms;
        EXPECT_EQ(s->findhero(), step.sees) << step.ms << " ms after";
    }
}

TEST_F(ScarecrowTest, CarriesTheHeroOffOnlyWhileChasingAndNotTwiceInFiveSeconds) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eScarecrow* s = guard<eScarecrow>(scene, 300, kGround, 1);
    Hero* h = hero(scene, 310, kGround);
    s->collisioncheck(h);
    EXPECT_TRUE(h->isVisible()) << "a walking scarecrow does nothing";
    // The hero already overlaps the walking scarecrow, so the raised speed is what makes this a
    // chase. The call before it shows that touching alone is not enough.
    s->speed = 1.5f;
    // Backdated by 4999 ms, so the touch is still refused. The 1 ms added below makes it exactly
    // 5000, which is enough for a teleport, while sight needs one millisecond more.
    s->lastteleport = clocktimeGetTime() - 4999;
    s->collisioncheck(h);
    EXPECT_TRUE(h->isVisible()) << "4999 ms after the last teleport";
    advanceMs(1);
    s->collisioncheck(h);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(h->state, eScarecrow::kTeleporting);
    EXPECT_EQ(h->active, 0);
    EXPECT_EQ(h->detectable, 0);
    EXPECT_EQ(s->state, eScarecrow::kTeleporting);
    EXPECT_TRUE(looping("music/hong.mp3"));
}

TEST_F(ScarecrowTest, TheTeleportEndsAtTheShadowOrWhereTheHeroStood) {
    for (bool withShadow : {true, false}) {
        SCOPED_TRACE(withShadow ? "with a shadow" : "without a shadow");
        GameScene* scene = hall();
        ASSERT_NE(scene, nullptr);
        if (withShadow) {
            auto shadow = engine::make<eScarecrowShadow>(scene);
            shadow->x = 520;
            shadow->y = kLedge;
            shadow->place();
        }
        eScarecrow* s = guard<eScarecrow>(scene, 100, kGround, 1);
        s->reverseborder = 1;
        Hero* h = hero(scene, 260, kGround);
        // It spots him, runs and carries him off.
        int i = 0;
        // The counter is declared outside because the next loop goes on with it. If he is caught
        // at frame 100, 500 frames are left for his return, not 600.
        for (; i < 300 && h->isVisible(); ++i) frames(1);
        ASSERT_FALSE(h->isVisible());
        float caughtX = h->x;
        float home = s->x;
        // Hidden until the second half of the teleport shows him again.
        for (; i < 600 && !h->isVisible(); ++i) {
            EXPECT_EQ(h->detectable, 0);
            frames(1);
        }
        ASSERT_TRUE(h->isVisible());
        EXPECT_EQ(h->detectable, 1);
        EXPECT_EQ(h->active, 1);
        EXPECT_NE(h->state, eScarecrow::kTeleporting) << "free again (idle)";
        if (withShadow) {
            EXPECT_EQ(h->x, 520);
            EXPECT_EQ(h->y, kLedge);
        } else {
            EXPECT_EQ(h->x, caughtX) << "stays where he was";
        }
        // Compared with the place of the catch before untilHome runs more frames. The hero may
        // show up again while the scarecrow is still locked, so its speed and direction are
        // checked after that wait.
        EXPECT_EQ(s->x, home) << "the scarecrow goes back home";
        untilHome(s);
        EXPECT_TRUE(s->canmove);
        EXPECT_EQ(s->speed, 1);
        EXPECT_LT(s->vx, 0) << "turned back";
        EXPECT_FALSE(looping("music/hong.mp3"));
        EXPECT_EQ(h->dead, 0) << "a scarecrow never kills";
        // Ends the level inside the loop, so the round without a shadow starts in a new hall and
        // does not find the shadow of the first.
        endLevel();
    }
}
