// The trampoline: who it throws (only a hero standing still, not airborne,
// not steering a cook), the squash he rides down, the flight up and forward
// onto a higher floor, and no launch for a hero who died meanwhile.
#include "tests/game/mechanisms/movers_fixture.h"

namespace {

class TrampolineTest : public MoversTest {
protected:
    // A trampoline on the ground under the platform's right part, the hero
    // standing on it.
    eTrampoline* springboard(GameScene* scene) {
        eTrampoline* t = make<eTrampoline>(scene, 300, kGround);
        hero(scene, 300, kGround);
        return t;
    }
};

} // namespace

TEST_F(TrampolineTest, ThrowsOnlyAHeroStandingStillOnHisOwnFeet) {
    struct Case {
        const char* name;
        std::function<void(GameScene*, Hero*)> prepare;
        bool launched;
    };
    const Case cases[] = {
        {"standing still", [](GameScene*, Hero*) {}, true},
        {"with a path", [](GameScene* s, Hero*) { walkHeroTo(s, 600); }, false},
        {"already airborne", [](GameScene*, Hero* h) { h->state = Hero::kAirborne; }, false},
        {"steering a cook", [](GameScene*, Hero* h) { h->controlled = kCook; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        eTrampoline* t = springboard(scene);
        c.prepare(scene, person);
        frames(1);
        EXPECT_EQ(t->state == eTrampoline::kSquashing, c.launched);
        if (c.launched) {
            EXPECT_EQ(person->state, Hero::kAirborne);
            frames(15); // halfway down
            EXPECT_LT(t->scaleY(), 0.7f);
            EXPECT_FLOAT_EQ(person->y, std::trunc(t->y + t->height * t->scaleY())) << "rides it down";
            EXPECT_FLOAT_EQ(person->positionY(), person->y);
        } else {
            EXPECT_FLOAT_EQ(t->scaleY(), 1);
        }
        endLevel();
    }
}

TEST_F(TrampolineTest, TheFlightLandsHimOnTheFloorAboveAndTheTrampolineIsReadyAgain) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    eTrampoline* t = springboard(scene);
    person->vx = -3; // facing left: thrown 70 px to the left
    float peak = person->y;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        peak = std::max(peak, person->y);
    }
    EXPECT_GT(peak, kPlatform + 60) << "thrown high";
    EXPECT_EQ(t->state, eTrampoline::kReady);
    EXPECT_NE(person->state, Hero::kAirborne);
    float onTop = t->x + t->width - person->width; // facing left he stands at its right end
    EXPECT_NEAR(person->x, onTop - 70, 3);
    frames(10);
    EXPECT_FLOAT_EQ(person->y, kPlatform) << "landed on the platform";
}

TEST_F(TrampolineTest, AHeroWhoDiesWhileItSquashesIsNotLaunched) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    eTrampoline* t = springboard(scene);
    frames(10);
    ASSERT_EQ(t->state, eTrampoline::kSquashing);
    person->dead = 1;
    person->active = 0;
    float x = person->x, y = person->y;
    frames(60);
    EXPECT_LE(person->y, y) << "never thrown up";
    EXPECT_FLOAT_EQ(person->x, x);
    EXPECT_EQ(t->state, eTrampoline::kSquashing);
}
