// The maidservant's alarm: counted once toward "luremaidservants", the cake
// skipped (with a log line) while the cake bomb is not built, the turn
// toward the first bed behind her, and calming down once the hero is gone.
#include "engine/core/log.h"
#include "tests/game/guards/guard_fixture.h"

namespace {

class MaidservantTest : public GuardTest {
protected:
    eMaidservant* alarmedMaid(GameScene* scene) {
        eMaidservant* maid = guard<eMaidservant>(scene, 400, kGround, 1);
        maid->reverseborder = 1;
        hero(scene, 500, kGround);
        return maid;
    }

    // Frames until the alarm is over (callback 6), at most 120.
    void untilAlerted(eMaidservant* maid) {
        for (int i = 0; i < 120 && !maid->alerted; ++i) frames(1);
    }
};

} // namespace

TEST_F(MaidservantTest, RaisesTheAlarmOnceAndCountsIt) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    sGlobal::luremaidservants = 0;
    eMaidservant* maid = alarmedMaid(scene);
    frames(1);
    EXPECT_EQ(maid->state, eEnemy::kSpotting);
    EXPECT_EQ(maid->speed, 3);
    untilAlerted(maid);
    ASSERT_EQ(maid->alerted, 1);
    frames(30);
    EXPECT_EQ(sGlobal::luremaidservants, 1) << "counted once for the alarm";
    auto sql = statements();
    EXPECT_EQ(std::count(sql.begin(), sql.end(),
                         "update tovelachievement set processnum='1' where achievementname like "
                         "'luremaidservants%'"),
              1);
    EXPECT_EQ(person->dead, 0) << "she never catches him";
}

TEST_F(MaidservantTest, WithoutTheCakeBombTheThrowIsSkippedWithALogLine) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eMaidservant* maid = alarmedMaid(scene);
    engine::log::setMinLevel(engine::log::Level::Debug);
    engine::log::Capture log;
    untilAlerted(maid);
    engine::log::setMinLevel(engine::log::Level::Info);
    EXPECT_TRUE(log.contains("the cake bomb (eCakebomb) is not built yet"));
    EXPECT_EQ(played("music/lv2.mp3"), 0) << "nothing thrown";
    EXPECT_NE(maid->state, eMaidservant::kSpitting);
    EXPECT_TRUE(maid->canmove) << "she runs on";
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
        EXPECT_EQ(std::abs(maid->vx), 3) << "running";
        endLevel();
    }
}

TEST_F(MaidservantTest, CalmsDownWhenTheHeroCannotBeSeen) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eMaidservant* maid = alarmedMaid(scene);
    maid->direction = 0; // comes out facing left
    untilAlerted(maid);
    ASSERT_EQ(maid->alerted, 1);
    person->detectable = 0;
    frames(1);
    EXPECT_EQ(maid->alerted, 0);
    EXPECT_EQ(maid->speed, 1);
    EXPECT_EQ(maid->active, 1);
    EXPECT_LT(maid->vx, 0);
    frames(2);
    EXPECT_EQ(maid->state, eEnemy::kWalking);
}
