// A guard that falls out of the map leaves play as a dead guard does: it is
// removed, its trigger fires (so a cook that comes back comes back), and it
// never reaches the hero from under the floor.
#include "tests/game/guards/guard_fixture.h"

namespace {

class FallOutTest : public GuardTest {};

TEST_F(FallOutTest, ChasingCookFallsThroughAPitAndLeavesPlay) {
    GameScene* scene = load("pit", 1);
    ASSERT_NE(scene, nullptr);
    Hero* h = hero(scene, 560, kGround);
    eCook* cook = guard<eCook>(scene, 250, kGround, 1);
    engine::RefPtr<eCook> keep(cook);
    cook->triggerid = 1304; // a cook that comes back when this one goes
    cook->passivityx = 60;
    cook->passivityy = kGround;

    bool chased = false;
    for (int i = 0; i < 240 && cook->dead == 0; ++i) {
        frames(1);
        chased = chased || cook->speed > cook->basespeed;
    }
    ASSERT_TRUE(chased) << "the cook saw the hero and ran at him";
    EXPECT_EQ(cook->dead, 2) << "out of the map it is dead";
    EXPECT_EQ(cook->active, 0);
    frames(2);
    bool inPlay = false;
    int cooks = 0;
    for (const auto& o : objects) {
        inPlay = inPlay || o.get() == cook;
        if (o->type == kCook) ++cooks;
    }
    EXPECT_FALSE(inPlay) << "removed from play";
    EXPECT_EQ(cooks, 1) << "its trigger brought the next cook";

    frames(300);
    EXPECT_EQ(h->dead, 0) << "nothing caught the hero from under the floor";
}

} // namespace
