// The guards as the level loader builds them: kinds, map properties, the
// entry sequence with the butcher's call, eButcher::m_eButcher, and a seeded
// run that plays the same twice.
#include <cstring>

#include "engine/core/random.h"
#include "tests/game/guards/guard_fixture.h"

namespace {

class GuardLoaderTest : public GuardTest {
protected:
    // Casts every entry of `objects` to T and keeps the matches in list order, so a subclass of T
    // counts too. The pointers do not own their entities: one taken before frames(), endLevel() or
    // ReleaseAll() may be gone afterwards, which is why the tests ask again instead of keeping the
    // vector.
    template <class T>
    static std::vector<T*> all() {
        std::vector<T*> out;
        for (const auto& e : objects)
            if (auto* t = dynamic_cast<T*>(e.get())) out.push_back(t);
        return out;
    }
};

} // namespace

TEST_F(GuardLoaderTest, BuildsEachKindWithItsMapProperties) {
    GameScene* scene = load("roles", 1);
    ASSERT_NE(scene, nullptr);
    // No frame has run yet, so these are the values as loading left them. The counts are asserted
    // first because indexing [0] into an empty vector is undefined.
    ASSERT_EQ(all<eCook>().size(), 1u);
    ASSERT_EQ(all<eButcher>().size(), 1u);
    ASSERT_EQ(all<eMaidservant>().size(), 1u);
    ASSERT_EQ(all<eScarecrow>().size(), 1u);
    ASSERT_EQ(all<eScarecrowShadow>().size(), 1u);
    eCook* cook = all<eCook>()[0];
    EXPECT_EQ(cook->vx, 1);
    EXPECT_EQ(cook->direction, 1);
    EXPECT_EQ(cook->reverseborder, 1);
    EXPECT_EQ(cook->addview, 2);
    eMaidservant* maid = all<eMaidservant>()[0];
    EXPECT_EQ(maid->addview, 6);
    EXPECT_FALSE(maid->canmove);
    eButcher* butcher = all<eButcher>()[0];
    EXPECT_EQ(butcher->vx, -1) << "direction 0 faces left";
    EXPECT_EQ(butcher->sightrange, 860);
    eScarecrow* scarecrow = all<eScarecrow>()[0];
    EXPECT_EQ(scarecrow->reverseborder, 1);
    EXPECT_EQ(scarecrow->addview, 0);
    // Found through `objects`, which is how it can be in play and still be absent from
    // `collisions`.
    eScarecrowShadow* shadow = all<eScarecrowShadow>()[0];
    EXPECT_FALSE(collisions.contains(shadow)) << "the shadow is a marker only";
    EXPECT_EQ(shadow->opacity(), 50);
    for (const auto& e : collisions) EXPECT_NE(e->type, kClown) << "clowns are skipped";
}

TEST_F(GuardLoaderTest, GuardsAppearAndTheButcherCallsOut) {
    GameScene* scene = load("roles", 1);
    ASSERT_NE(scene, nullptr);
    eButcher* butcher = all<eButcher>()[0];
    EXPECT_EQ(eButcher::m_eButcher, butcher);
    // The cook came before the butcher; the maidservant after it makes it
    // call out (state 19). The scarecrow has no entry sequence.
    EXPECT_EQ(butcher->state, eEnemy::kCalling);
    EXPECT_EQ(all<eCook>()[0]->state, eEnemy::kAppearing);
    EXPECT_EQ(all<eMaidservant>()[0]->state, eEnemy::kAppearing);
    EXPECT_EQ(all<eScarecrow>()[0]->state, eEnemy::kIdle);
    float cookX = all<eCook>()[0]->x;
    // The fixture's animations last 2 or 3 frames of 0.1 s, that is 12 or 18 game frames. Five
    // frames stay inside such a sequence, and the 30 after them are well past its end.
    frames(5);
    EXPECT_EQ(all<eCook>()[0]->x, cookX) << "nothing moves while appearing";
    frames(30);
    EXPECT_NE(butcher->state, eEnemy::kCalling);
    EXPECT_NE(all<eCook>()[0]->state, eEnemy::kAppearing);
    EXPECT_NE(all<eCook>()[0]->x, cookX);
}

TEST_F(GuardLoaderTest, TheButcherPointerGoesWithTheButcher) {
    GameScene* scene = load("roles", 1);
    ASSERT_NE(scene, nullptr);
    // Setting `dead` to 2 by hand skips any death scene, so a single frame is enough for the
    // removal.
    all<eButcher>()[0]->dead = 2;
    frames(1);
    EXPECT_EQ(eButcher::m_eButcher, nullptr) << "removed from the level";
    EXPECT_EQ(all<eButcher>().size(), 0u);
    endLevel();

    scene = load("roles", 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(eButcher::m_eButcher, nullptr);
    // This time the butcher is alive and only the teardown runs, so the null pointer cannot come
    // from his removal as above.
    scene->ReleaseAll();
    EXPECT_EQ(eButcher::m_eButcher, nullptr) << "cleared at teardown";
}

TEST_F(GuardLoaderTest, ACookOfTrigger1304BringsAnotherThatTurnsOnlyAtBorders) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    // The reference keeps the first cook's memory in use after he leaves play. Without it the new
    // cook could get the same address, and the comparison of the two pointers below would prove
    // nothing.
    engine::RefPtr<eCook> first = guard<eCook>(scene, 200, kGround, 1);
    first->triggerid = 1304;
    first->passivityx = 300;
    first->passivityy = kGround;
    first->dead = 2;
    frames(1);
    std::vector<eCook*> cooks = all<eCook>();
    ASSERT_EQ(cooks.size(), 1u);
    EXPECT_NE(cooks[0], first.get());
    EXPECT_EQ(cooks[0]->reverseborder, 1);
    EXPECT_EQ(cooks[0]->triggerid, 1304);
    // Any x from 249 to 351 passes; the exact spot around `passivityx` is left open.
    EXPECT_NEAR(cooks[0]->x, 300, 51);
}

TEST_F(GuardLoaderTest, ASeededRunPlaysTheSameTwice) {
    // x, y, vx and state of every guard on every frame of a 40 s run with
    // random turns and pauses.
    auto run = [this](long seed) {
        // Random source and clock are replaced before the level loads, so draws and times taken
        // during loading start from the same point in each run.
        engine::setRandom(std::make_shared<engine::Rand48>(seed));
        clock_ = std::make_shared<engine::VirtualClock>();
        engine::setClock(clock_);
        GameScene* scene = load("patrol", 1);
        sGlobal::smallnum = 14;
        std::vector<float> trace;
        if (!scene) return trace;
        // 2400 frames with four values per guard: six guards in play throughout give 57600
        // numbers. The comparison below is exact and includes the length, so a guard that leaves
        // play early shows up as well.
        for (int i = 0; i < 60 * 40; ++i) {
            frames(1);
            for (const auto& e : objects)
                if (isEnemyType(e->type)) {
                    trace.push_back(e->x);
                    trace.push_back(e->y);
                    trace.push_back(e->vx);
                    trace.push_back(static_cast<float>(e->state));
                }
        }
        endLevel();
        return trace;
    };
    std::vector<float> first = run(7);
    // A level that fails to load gives an empty trace, and two empty traces would compare equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first) << "the draws do matter";
}
