// The dizziness mine: which guards it catches (a cook by his middle strip,
// a maidservant on any overlap, never the butcher or the scarecrow), and
// what going off does: the "dizzinessnum" counter, capped, stored, with a
// banner at the 1st, 50th and 100th mine, and the mine's trigger.
#include "tests/game/mechanisms/movers_fixture.h"

namespace {

class LandmineTest : public MoversTest {
protected:
    // A guard of kind T standing still `dx` right of the mine's left edge.
    template <class T>
    Origin* standingGuard(GameScene* scene, float mineX, float dx) {
        T* g = guard<T>(scene, mineX + dx, kGround, 0);
        g->canmove = false;
        return g;
    }
};

} // namespace

TEST_F(LandmineTest, CatchesACookByHisMiddleAndAMaidOnAnyOverlap) {
    using Maker = Origin* (LandmineTest::*)(GameScene*, float, float);
    struct Case {
        const char* name;
        Maker make;
        float dx;
        bool dizzy;
    };
    const Case cases[] = {
        {"cook, middles crossing", &LandmineTest::standingGuard<eCook>, 0, true},
        {"cook, only his side over the mine", &LandmineTest::standingGuard<eCook>, 5, false},
        {"maidservant, her side over the mine", &LandmineTest::standingGuard<eMaidservant>, 5, true},
        {"butcher across it", &LandmineTest::standingGuard<eButcher>, 0, false},
        {"scarecrow across it", &LandmineTest::standingGuard<eScarecrow>, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        auto mine = eLandmine::create(scene, {400, kGround});
        Origin* g = (this->*c.make)(scene, 400, c.dx);
        ASSERT_TRUE(g->GetBound().intersectsRect(mine->GetBound())) << "the fixture overlaps them";
        frames(1);
        EXPECT_EQ(g->dizzyframes > 0, c.dizzy);
        if (c.dizzy) {
            EXPECT_GE(g->dizzyframes, 599);
        }
        EXPECT_EQ(listed(collisions, mine.get()), !c.dizzy) << "a mine that went off is gone";
        endLevel();
    }
}

TEST_F(LandmineTest, GoingOffCountsUpToTheCapAndQueuesTheTierBanners) {
    struct Case {
        int before, after, banner;
    };
    const int flags = 1 << 31; // a reward taken: kept as it is
    const Case cases[] = {
        {0, 1, 9}, {1, 2, 0}, {49, 50, 10}, {99, 100, 11}, {flags | 49, flags | 50, 10}, {65535, 65535, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        sGlobal::dizzinessnum = c.before;
        auto mine = eLandmine::create(scene, {400, kGround});
        mine->dead = 1;
        frames(1);
        EXPECT_EQ(sGlobal::dizzinessnum, c.after);
        EXPECT_EQ(written("update tovelachievement set processnum='" + std::to_string(c.after) +
                          "' where achievementname like 'dizzinessnum%'"),
                  1);
        if (c.banner)
            EXPECT_EQ(scene->achievementqueue, std::vector<int>{c.banner});
        else
            EXPECT_TRUE(scene->achievementqueue.empty());
        endLevel();
        std::lock_guard<std::mutex> lock(mutex);
        presqlarray.clear();
    }
}

TEST_F(LandmineTest, FiresItsTriggerWhenItGoesOff) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto hidden = entity(scene, kKey, 100, kGround);
    hidden->passivityid = 7;
    hidden->active = 0;
    hidden->setVisible(false);
    auto mine = eLandmine::create(scene, {400, kGround});
    mine->triggerid = 7;
    frames(2);
    EXPECT_FALSE(hidden->isVisible()) << "nothing before it goes off";
    mine->dead = 1;
    frames(1);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(hidden->active, 1);
}
