// The entity base's shared mechanisms: the trigger model (degree, the cause
// filter, bit-set trigger types, the special ids) and the dizzy step.
#include "tests/game/level/level_fixture.h"

namespace {

// Arms one entity with a trigger id, puts others to sleep under a matching passivity id, and
// checks what firing does to them. Most of this goes through TryTrigger called directly; one test
// lets a frame's logic fire it on removal. The special ids act on the hero, on a kind of entity or
// by creating something new, and created entities are picked up from madeByKinds once KindSwap has
// replaced the kind's maker. The level is loaded in SetUp, where a fatal failure keeps the test
// body from running, so the tests use the scene unchecked.
class TriggerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        scene = load("flat", 1);
        ASSERT_NE(scene, nullptr);
    }

    // The sleeper is hidden and inactive, so a test can tell from either value whether it was
    // woken.
    engine::RefPtr<TestEntity> passive(int id, int kind = kKey, float x = 100, float y = 32) {
        auto e = entity(scene, kind, x, y);
        e->passivityid = id;
        e->setVisible(false);
        e->active = 0;
        return e;
    }

    // With the default type and cause of -1 no filter applies, and firing wakes whatever carries
    // the matching id.
    engine::RefPtr<TestEntity> trigger(int id, int type = -1, int cause = -1) {
        auto e = entity(scene, kCook, 500, 32);
        e->triggerid = id;
        e->triggertype = type;
        e->cause = cause;
        return e;
    }

    GameScene* scene = nullptr;
};

TEST_F(TriggerTest, DegreeCountsDownBeforeWaking) {
    auto e = passive(5);
    e->degree = 3;
    auto t = trigger(5);
    t->TryTrigger();
    t->TryTrigger();
    EXPECT_EQ(e->degree, 1);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->active, 0);
    t->TryTrigger();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->active, 1);
    EXPECT_TRUE(e->canmove);
    // Waking adds 20000 to the id, 5 becoming 20005. This is what keeps the fourth firing from
    // matching and taking the degree below 0.
    EXPECT_EQ(e->passivityid, 20005);
    t->TryTrigger();
    EXPECT_EQ(e->degree, 0) << "a woken entity never matches again";
}

TEST_F(TriggerTest, CauseFilterAndBitSetTypes) {
    struct Case {
        int triggertype, cause;
        int woken; // passivityid expected to wake, 0 for none
    };
    // With this bit set, a cause whose bit is on wakes triggerid + cause: 16 gives 116 and 4 gives
    // 104. Cause 9 has no bit here and -1 is no cause, so both fall back to plain 100. The single
    // value 16 is compared as a number: although it equals 1 << 4, cause 4 wakes nothing.
    const int bits = (1 << 4) | (1 << 16);
    const Case cases[] = {
        {16, 16, 100}, {16, 4, 0},         {-1, 9, 100},
        {bits, 16, 116}, {bits, 4, 104}, {bits, 9, 100}, {bits, -1, 100},
    };
    for (const Case& c : cases) {
        clearLists();
        auto p100 = passive(100), p104 = passive(104), p116 = passive(116);
        auto t = trigger(100, c.triggertype, c.cause);
        t->TryTrigger();
        // Becomes -1 when more than one sleeper wakes, which matches no expected value.
        // Subtracting 20000 recovers the id from before the waking.
        int woken = 0;
        for (auto* p : {p100.get(), p104.get(), p116.get()})
            if (p->isVisible()) woken = woken ? -1 : p->passivityid - 20000;
        EXPECT_EQ(woken, c.woken) << "triggertype " << c.triggertype << " cause " << c.cause;
    }
}

TEST_F(TriggerTest, RemovalFiresOnceThroughTheDefaultLogic) {
    auto e = passive(8);
    auto t = trigger(8);
    t->dead = 2;
    frames(1);
    EXPECT_TRUE(e->isVisible());
    EXPECT_FALSE(objects.contains(t.get())) << "removed in the same pass";
    auto none = trigger(-1);
    // Both ids are -1 here, so a bare comparison would match them; -1 has to be ruled out before
    // the search.
    auto other = passive(-1);
    none->TryTrigger();
    EXPECT_FALSE(other->isVisible()) << "triggerid -1 fires nothing";
}

TEST_F(TriggerTest, WokenEnemyShiftsAndFacesAtRandom) {
    auto cook = passive(3, kCook, 400, 32);
    cook->basespeed = 2;
    trigger(3)->TryTrigger();
    // The shift is random, from -50 to +49 around 400, and the direction is random too, so the
    // test checks a range and the size of vx.
    EXPECT_GE(cook->x, 350);
    EXPECT_LE(cook->x, 449);
    EXPECT_FLOAT_EQ(std::abs(cook->vx), 2);
    EXPECT_EQ(cook->state, 0);
}

TEST_F(TriggerTest, SharedHammerTriggerMakesOneItem) {
    KindSwap hammer("hammer", makeTestKind<kHammerItem>);
    auto hero = entity(scene, kHero, 100, 64);
    setHeroEntity(hero.get());
    auto first = trigger(1000), second = trigger(1000);
    first->TryTrigger();
    ASSERT_EQ(madeByKinds().size(), 1u);
    EXPECT_FLOAT_EQ(madeByKinds()[0]->x, 132) << "right of the hero";
    EXPECT_FLOAT_EQ(madeByKinds()[0]->y, 64);
    EXPECT_EQ(first->triggerid, -1);
    EXPECT_EQ(second->triggerid, -1) << "the group is disarmed";
    second->TryTrigger();
    EXPECT_EQ(madeByKinds().size(), 1u);

    hero->x = 900; // 932 + 48 would leave the map
    // A new trigger is needed, since the first two were disarmed to -1 and would make nothing.
    trigger(1000)->TryTrigger();
    ASSERT_EQ(madeByKinds().size(), 2u);
    EXPECT_FLOAT_EQ(madeByKinds()[1]->x, 592);
}

TEST_F(TriggerTest, SpecialIds) {
    auto hero = entity(scene, kHero, 100, 64);
    setHeroEntity(hero.get());
    trigger(1302)->TryTrigger();
    EXPECT_EQ(hero->triggerid, 1302) << "handed to the hero";

    auto a = entity(scene, kScarecrow), b = entity(scene, kScarecrow), c = entity(scene, kCook);
    auto t = trigger(1001);
    // The trigger's own type selects which kind is hit, so both scarecrows die and the cook is
    // spared.
    t->type = kScarecrow;
    t->TryTrigger();
    EXPECT_EQ(a->dead, 1);
    EXPECT_EQ(b->dead, 1);
    EXPECT_EQ(c->dead, 0);

    KindSwap cook("cook", makeTestKind<kCook>);
    auto spawner = trigger(1304);
    spawner->passivityx = 300;
    spawner->passivityy = 96;
    spawner->speed = 2;
    spawner->TryTrigger();
    ASSERT_EQ(madeByKinds().size(), 1u);
    Origin* next = madeByKinds()[0].get();
    EXPECT_EQ(next->triggerid, 1304) << "it brings the next one";
    // The new entity gets the same random shift as a woken enemy, here around passivityx 300,
    // while its height is taken over exactly.
    EXPECT_GE(next->x, 250);
    EXPECT_LE(next->x, 349);
    EXPECT_FLOAT_EQ(next->y, 96);
    EXPECT_FLOAT_EQ(std::abs(next->vx), 2);
}

TEST_F(TriggerTest, DizzyForExactlyItsFrames) {
    auto e = entity(scene, kCook, 100, 33);
    e->dizzyframes = 3;
    e->state = 4;
    e->speed = 2;
    // The first call starts the dizziness and already uses up one of the 3 frames. The third still
    // returns true but removes the effect and the sound, and the fourth returns false.
    EXPECT_TRUE(e->dizziness());
    EXPECT_EQ(e->state, 0);
    EXPECT_FLOAT_EQ(e->speed, 1);
    ASSERT_TRUE(e->dizzyeffect);
    EXPECT_NE(e->loopsound, 0u);
    // Kept because the field is zeroed at the end, and the id is needed to count the stops:
    // exactly one, so the loop neither plays on nor is stopped twice.
    unsigned sound = e->loopsound;
    EXPECT_TRUE(e->dizziness());
    EXPECT_TRUE(e->dizziness());
    EXPECT_FALSE(e->dizzyeffect) << "gone on the last dizzy frame";
    EXPECT_EQ(e->loopsound, 0u);
    EXPECT_FALSE(e->dizziness());
    int stops = 0;
    for (auto& call : audio_->calls())
        if (call.op == "stopEffect" && call.id == sound) ++stops;
    EXPECT_EQ(stops, 1);
}

} // namespace
