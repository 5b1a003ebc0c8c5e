// The shadow patch: a hero standing in it cannot be seen; once he has walked
// out he can be seen again from the next frame on, unless the cloak still
// hides him. The ruin tool's mark (`dead`) ends its part in overlap tests.
#include "game/mechanisms/e_shadow.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

class ShadowTest : public SceneryTest {
protected:
    // The hall with a shadow patch at x 180..276 on the ground floor and the
    // hero standing in it.
    void SetUp() override {
        SceneryTest::SetUp();
        scene_ = loadLevel(1, {}, {});
        ASSERT_NE(scene_, nullptr);
        auto s = engine::make<eShadow>(scene_);
        s->x = 180;
        s->y = kGround;
        s->place();
        shadow_ = s.get();
        hero_ = hero(scene_, 200, kGround);
    }

    // Whether a cook standing at x 420 facing left sees the hero now.
    bool seenByACook() {
        auto cook = engine::make<eCook>(scene_);
        cook->x = 420;
        cook->y = kGround;
        cook->vx = -1;
        bool seen = cook->findhero();
        objects.remove(cook.get());
        collisions.remove(cook.get());
        cook->removeFromParent();
        return seen;
    }

    bool heroInShadow() { return hero_->GetBound().intersectsRect(shadow_->GetBound()); }

    GameScene* scene_ = nullptr;
    eShadow* shadow_ = nullptr;
    Hero* hero_ = nullptr;
};

} // namespace

TEST_F(ShadowTest, IsAShimmeringPatchInTheOverlapListOnly) {
    EXPECT_EQ(shadow_->type, kShadow);
    EXPECT_EQ(shadow_->parent(), scene_);
    EXPECT_EQ(shadow_->zOrder(), 19);
    EXPECT_TRUE(collisions.contains(shadow_));
    EXPECT_FALSE(objects.contains(shadow_));
    EXPECT_EQ(shadow_->runningActionCount(), 1u) << "the shimmer loops";
}

TEST_F(ShadowTest, HidesTheHeroStandingInIt) {
    EXPECT_TRUE(seenByACook()) << "before the first overlap test";
    frames(30);
    EXPECT_EQ(hero_->detectable, 0);
    EXPECT_FALSE(seenByACook());
    EXPECT_EQ(hero_->dead, 0);
}

TEST_F(ShadowTest, SeenAgainOneFrameAfterWalkingOutUnlessCloaked) {
    for (bool cloaked : {false, true}) {
        SCOPED_TRACE(cloaked ? "cloaked" : "plain");
        hero_->x = 200;
        hero_->place();
        hero_->status = cloaked ? static_cast<unsigned>(Hero::kCloak) : 0u;
        hero_->hidetime = 0;
        frames(5);
        ASSERT_EQ(hero_->detectable, 0);
        walkHeroTo(scene_, 20);
        int framesOutside = 0;
        for (int i = 0; i < 120 && framesOutside < 3; ++i) {
            frames(1);
            if (heroInShadow()) continue;
            ++framesOutside;
            EXPECT_EQ(hero_->detectable, cloaked ? 0 : 1) << "frame " << framesOutside << " outside";
        }
        ASSERT_EQ(framesOutside, 3) << "the hero never left the shadow";
        EXPECT_EQ(seenByACook(), !cloaked);
        scene_->road.clear();
    }
}

TEST_F(ShadowTest, AMarkedPatchNoLongerHides) {
    shadow_->dead = 1; // what the ruin tool does
    frames(10);
    EXPECT_EQ(hero_->detectable, 1);
    EXPECT_TRUE(shadow_->parent() != nullptr) << "the picture stays";
}
