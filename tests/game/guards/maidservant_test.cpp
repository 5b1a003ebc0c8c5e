// The maidservant's alarm: counted once toward "luremaidservants", the cake
// thrown only where it has floor to land on, the turn toward the first bed
// behind her, calming down once the hero is gone, and her appearance at
// level start, which is not an alarm.
#include "game/mechanisms/e_cakebomb.h"
#include "tests/game/guards/guard_fixture.h"

namespace {

class MaidservantTest : public GuardTest {
protected:
    // She faces right with the hero 100 px ahead on her floor, but is not alarmed yet: the first
    // frame the test runs makes her spot him. `reverseborder` keeps random turns out, so she
    // cannot look away by chance.
    eMaidservant* alarmedMaid(GameScene* scene) {
        eMaidservant* maid = guard<eMaidservant>(scene, 400, kGround, 1);
        maid->reverseborder = 1;
        hero(scene, 500, kGround);
        return maid;
    }

    // Frames until the alarm is over, at most 120.
    void untilAlerted(eMaidservant* maid) {
        // Stops on the very frame `alerted` is set, so callers can read her position and facing at
        // that moment. The loop can also end at its limit, so callers assert `alerted` afterwards.
        for (int i = 0; i < 120 && !maid->alerted; ++i) frames(1);
    }

    // Looks in `collisions`, not in `objects`: a cake counts here once it can be touched.
    static std::vector<eCakebomb*> cakes() {
        std::vector<eCakebomb*> found;
        for (const auto& e : collisions)
            if (auto* c = dynamic_cast<eCakebomb*>(e.get())) found.push_back(c);
        return found;
    }

    // Keeps the order of `collisions`, which the appearance test relies on to tell the standing
    // maid from the walking one.
    static std::vector<eMaidservant*> maids() {
        std::vector<eMaidservant*> found;
        for (const auto& e : collisions)
            if (auto* m = dynamic_cast<eMaidservant*>(e.get())) found.push_back(m);
        return found;
    }
};

} // namespace

TEST_F(MaidservantTest, RaisesTheAlarmOnceAndCountsIt) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    // The counter is static and the fixture's SetUp does not reset it, so the test starts it from
    // zero.
    sGlobal::luremaidservants = 0;
    eMaidservant* maid = alarmedMaid(scene);
    frames(1);
    EXPECT_EQ(maid->state, eEnemy::kSpotting);
    EXPECT_EQ(maid->speed, 3);
    untilAlerted(maid);
    ASSERT_EQ(maid->alerted, 1);
    // The hero stays in front of her during these frames, so an alarm counted again on a later
    // frame would make the total 2.
    frames(30);
    EXPECT_EQ(sGlobal::luremaidservants, 1) << "counted once for the alarm";
    auto sql = statements();
    // The whole statement has to match, including the value '1', and it must have been issued
    // exactly once.
    EXPECT_EQ(std::count(sql.begin(), sql.end(),
                         "update tovelachievement set processnum='1' where achievementname like "
                         "'luremaidservants%'"),
              1);
    EXPECT_EQ(person->dead, 0) << "she never catches him";
}

TEST_F(MaidservantTest, ThrowsTheCakeOnlyWhereItHasFloorToLandOn) {
    struct Case {
        const char* name;
        float maidx, heroy;
        bool thrown;
    };
    // She is 36 px wide. From x 530 her right side is at 566, and 20 px further is 586, past the
    // ledge's end at 576. From x 400 the same sum gives 456, with ground floor below.
    const Case cases[] = {
        {"on the ground", 400, kGround, true},
        {"the cake would hang past the ledge's end", 530, kLedge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = hall();
        ASSERT_NE(scene, nullptr);
        eMaidservant* maid = guard<eMaidservant>(scene, c.maidx, c.heroy, 1);
        maid->reverseborder = 1;
        hero(scene, c.maidx + 70, c.heroy);
        // The recorded calls may include earlier cases, so only the difference from here on is
        // compared.
        int throwsBefore = played("music/lv2.mp3");
        untilAlerted(maid);
        ASSERT_EQ(maid->alerted, 1);
        // Taken now because she runs on during the 40 frames below. With y 33 and height 60, cakey
        // is 33 - 24 + 30 + 1 = 40, and the cake is expected at 40 - 30 + 10 = 20.
        float cakex = maid->x + maid->width, cakey = maid->y - 24 + maid->height / 2 + 1;
        frames(40); // the spit, the throw and its flight
        EXPECT_EQ(played("music/lv2.mp3") - throwsBefore, c.thrown ? 1 : 0);
        auto lying = cakes();
        ASSERT_EQ(lying.size(), c.thrown ? 1u : 0u);
        if (c.thrown) {
            eCakebomb* cake = lying[0];
            EXPECT_TRUE(cake->isVisible());
            EXPECT_EQ(cake->active, 1);
            EXPECT_FLOAT_EQ(cake->positionX(), cakex + 20) << "thrown 20 px ahead of her";
            EXPECT_FLOAT_EQ(cake->positionY(), cakey - maid->height / 2 + 10);
        }
        EXPECT_TRUE(maid->canmove) << "she runs on either way";
        endLevel();
    }
}

TEST_F(MaidservantTest, AfterHerAppearanceSheIsCalmAndAlarmsOnlyOnSight) {
    GameScene* scene = load("maids", 1);
    ASSERT_NE(scene, nullptr);
    sGlobal::luremaidservants = 0;
    auto both = maids();
    ASSERT_EQ(both.size(), 2u);
    eMaidservant* standing = both[0];
    eMaidservant* walking = both[1];
    // Confirms the order assumed for both[0] and both[1] before anything is concluded from it.
    ASSERT_FALSE(standing->canmove);
    ASSERT_TRUE(walking->canmove);
    float startx = walking->x;
    frames(6); // half of her appearance ("died", 2 frames of 0.1 s)
    EXPECT_EQ(walking->state, eEnemy::kAppearing) << "she waits out her appearance";
    EXPECT_EQ(walking->x, startx);
    frames(30);
    // 36 frames have passed, three times the length of the appearance, so an alarm set off by its
    // end would have shown by now.
    for (eMaidservant* m : both) {
        EXPECT_EQ(m->alerted, 0);
        EXPECT_NE(m->state, eEnemy::kSpotting);
    }
    EXPECT_NE(walking->x, startx) << "patrolling after her appearance";
    EXPECT_TRUE(cakes().empty()) << "no alarm, no cake";
    EXPECT_EQ(sGlobal::luremaidservants, 0);

    // The hero comes down in front of the standing one: now she sees him.
    person->x = standing->x + 80;
    person->y = kGround;
    person->place();
    frames(1);
    EXPECT_EQ(standing->state, eEnemy::kSpotting);
    untilAlerted(standing);
    EXPECT_EQ(standing->alerted, 1);
}

TEST_F(MaidservantTest, AfterTheAlarmSheTurnsTowardTheFirstBedBehindHer) {
    struct Bed {
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Bed> beds;
        bool facesLeft;
    };
    // She starts at x 400, so 600 is ahead and 250 behind. The third case shows that a bed ahead
    // does not end the search. The last two bound the height allowed: 4 px still counts as her
    // floor, the platform's 192 px does not.
    const Case cases[] = {
        {"no bed", {}, false},
        {"a bed ahead", {{600, kGround}}, false},
        {"a bed ahead, then one behind", {{600, kGround}, {250, kGround}}, true},
        {"a bed behind on another floor", {{250, kPlatform}}, false},
        {"a bed behind, 4 px higher", {{250, kGround + 4}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = hall();
        ASSERT_NE(scene, nullptr);
        for (const Bed& b : c.beds) entity(scene, kBed, b.x, b.y, TestEntity::List::CollisionsOnly);
        eMaidservant* maid = alarmedMaid(scene);
        untilAlerted(maid);
        ASSERT_EQ(maid->alerted, 1);
        EXPECT_EQ(maid->vx < 0, c.facesLeft);
        // Also rules out a vx of 0, which the sign check above would accept as facing right.
        EXPECT_EQ(std::abs(maid->vx), 3) << "running";
        endLevel();
    }
}

TEST_F(MaidservantTest, CalmsDownWhenTheHeroCannotBeSeen) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eMaidservant* maid = alarmedMaid(scene);
    // Only `direction` is changed; vx stays 1, so she still sees the hero on her right. The value
    // shows once she calms down, when her vx turns negative.
    maid->direction = 0; // comes out facing left
    untilAlerted(maid);
    ASSERT_EQ(maid->alerted, 1);
    // untilAlerted() returned on the frame the alarm ended, so the hero vanishes before she has
    // had time to throw.
    person->detectable = 0;
    frames(1);
    EXPECT_EQ(maid->alerted, 0);
    EXPECT_EQ(maid->speed, 1);
    EXPECT_EQ(maid->active, 1);
    EXPECT_LT(maid->vx, 0);
    frames(2);
    EXPECT_EQ(maid->state, eEnemy::kWalking);
    EXPECT_TRUE(cakes().empty()) << "the cake she never threw is gone";
}
