// The cake bomb: how long it lies (10 s plus 10 ms per position of the level
// in its world, from its creation), its fading and removal, and the hero
// slowed while he walks over it.
#include "engine/core/clock.h"
#include "game/shell/time.h"
#include "tests/game/mechanisms/movers_fixture.h"

namespace {

class CakebombTest : public MoversTest {};

} // namespace

TEST_F(CakebombTest, LiesForItsLifetimeByLevelPositionThenFadesAndGoes) {
    struct Case {
        int smallnum, lifetime;
    };
    for (const Case& c : {Case{0, 10000}, Case{14, 10140}}) {
        SCOPED_TRACE(c.smallnum);
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        sGlobal::smallnum = c.smallnum;
        auto cake = engine::make<eCakebomb>(scene);
        EXPECT_EQ(cake->lifetime, c.lifetime);
        frames(1); // joins objects
        clock_->advance((c.lifetime - 100) / 1000.0);
        int lived = 0;
        while (cake->dead == 0 && lived < c.lifetime + 1000) {
            lived = engine::millisSince(cake->created, clocktimeGetTime());
            frames(1);
        }
        // The frame that saw it past its lifetime started fading it.
        EXPECT_LE(lived, c.lifetime);
        EXPECT_GT(lived + 17, c.lifetime);
        EXPECT_EQ(cake->dead, 1) << "fading";
        frames(55);
        EXPECT_TRUE(listed(collisions, cake.get())) << "still fading";
        frames(10);
        EXPECT_FALSE(listed(collisions, cake.get()));
        EXPECT_FALSE(listed(objects, cake.get()));
        endLevel();
    }
}

TEST_F(CakebombTest, SlowsTheHeroWhileHeWalksOverIt) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    Hero* h = hero(scene, 100, kGround);
    auto cake = engine::make<eCakebomb>(scene);
    cake->x = 200;
    cake->y = kGround;
    cake->place();
    walkHeroTo(scene, 400);
    // Steps per frame before, over and after the cake.
    std::vector<float> stepAt;
    for (int i = 0; i < 100; ++i) {
        float x = h->x;
        frames(1);
        stepAt.push_back(h->x - x);
    }
    EXPECT_FLOAT_EQ(stepAt[5], 3) << "full speed before";
    float over = h->x; // where he got to: slowed on the cake's width
    EXPECT_LT(over, 100 + 3 * 100 - 60);
    int slow = static_cast<int>(std::count(stepAt.begin(), stepAt.end(), 1.0f));
    EXPECT_GT(slow, 10);
}
