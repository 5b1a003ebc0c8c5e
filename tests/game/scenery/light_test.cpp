// The lights: breathing, swelling in world index 0 and 3, drifting with two
// motes in world index 2 and 4 (and coming back at the right edge), and the
// motes' fade steps that all lights share.
#include "game/mechanisms/e_light.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

class LightTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        eLight::motestep[0] = eLight::motestep[1] = 1.0f;
        scene_ = loadLevel(1, {}, {});
        ASSERT_NE(scene_, nullptr);
    }

    // A light built in world index `world` at (300, 200).
    eLight* light(int world) {
        int saved = sGlobal::bigworldnum;
        sGlobal::bigworldnum = world;
        auto l = engine::make<eLight>(scene_);
        sGlobal::bigworldnum = saved;
        l->x = 300;
        l->y = 200;
        l->setPosition(300, 200);
        return l.get();
    }

    GameScene* scene_ = nullptr;
};

} // namespace

TEST_F(LightTest, BreathesBetween199And255) {
    eLight* l = light(1);
    int lowest = 255, highest = 0;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        lowest = std::min(lowest, l->opacity());
        highest = std::max(highest, l->opacity());
    }
    EXPECT_EQ(lowest, 199);
    EXPECT_EQ(highest, 255);
}

TEST_F(LightTest, OnlyWorldIndex0And3SwellAndOnly2And4Drift) {
    struct Case {
        int world;
        bool swells, drifts;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}, Case{3, true, false},
                   Case{4, false, true}, Case{5, false, false}}) {
        SCOPED_TRACE(c.world);
        eLight* l = light(c.world);
        EXPECT_EQ(l->world, c.world);
        EXPECT_EQ(l->mote1 != nullptr && l->mote2 != nullptr, c.drifts) << "motes only where the light drifts";
        frames(10);
        EXPECT_EQ(l->scaleX() > 1.004f, c.swells);
        EXPECT_FLOAT_EQ(l->position().x, c.drifts ? 295 : 300);
        EXPECT_FLOAT_EQ(l->x, 300) << "the entity stays where the map put it";
        objects.remove(l);
        l->removeFromParent();
    }
}

TEST_F(LightTest, TheSwellingWaitsAtItsBoundForADarkMoment) {
    eLight* l = light(3);
    l->scale = 1.4998f; // one step below the top
    l->brightness = 230;
    l->brightnessstep = 1;
    frames(3);
    EXPECT_NEAR(l->scale, 1.4998f, 1e-5f) << "a step past the bound is undone while the light is bright";
    EXPECT_GT(l->scalestep, 0);
    // Bright until it has climbed to 255 and come back down below 200.
    float held = l->scale;
    for (int i = 0; i < 200 && l->scalestep > 0; ++i) {
        frames(1);
        if (l->scalestep > 0) {
            EXPECT_NEAR(l->scale, held, 1e-5f);
        }
    }
    EXPECT_LT(l->brightness, 200) << "the step turned only once the light was dark";
    EXPECT_LT(l->scalestep, 0);
}

TEST_F(LightTest, MotesDriftLeftAndReappearAtTheRightEdge) {
    eLight* l = light(4); // world 5
    engine::Sprite* motes[] = {l->mote1.get(), l->mote2.get()};
    for (engine::Sprite* m : motes) {
        ASSERT_EQ(m->parent(), scene_);
        EXPECT_EQ(m->zOrder(), 21);
        EXPECT_EQ(pictureOf(m), "forelight5.png");
        EXPECT_EQ(m->opacity(), 240);
    }
    EXPECT_FLOAT_EQ(l->mote1->position().y, 320);
    EXPECT_FLOAT_EQ(l->mote2->position().y, 640 - 2 * 160);
    EXPECT_LT(l->mote1->position().x, 960);

    float w = l->mote1->contentSize().width;
    l->mote1->setPosition(-w + 0.2f, 320); // not yet wholly off
    l->mote2->setPosition(500, 320);
    frames(1);
    EXPECT_FLOAT_EQ(l->mote1->position().x, -w - 0.3f) << "still drifting: it was not wholly off";
    EXPECT_FLOAT_EQ(l->mote2->position().x, 499.5f);
    frames(1);
    EXPECT_FLOAT_EQ(l->mote1->position().x, 959.5f) << "back at the right edge, then half a pixel on";
    EXPECT_FLOAT_EQ(l->mote2->position().x, 499);

    // The fade stays between 99 and 241.
    int lowest = 255, highest = 0;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        lowest = std::min(lowest, l->mote2->opacity());
        highest = std::max(highest, l->mote2->opacity());
    }
    EXPECT_EQ(lowest, 99);
    EXPECT_EQ(highest, 241);
}

TEST_F(LightTest, TwoLightsShareTheMotesFadeSteps) {
    eLight* first = light(4);
    eLight* second = light(2);
    frames(1);
    // The first light's mote went over 240 and turned the shared step, so
    // the second light's mote fades down at once.
    EXPECT_EQ(first->mote1->opacity(), 241);
    EXPECT_EQ(second->mote1->opacity(), 239);
    EXPECT_EQ(first->mote2->opacity(), 241);
    EXPECT_EQ(second->mote2->opacity(), 239);
    frames(1);
    EXPECT_EQ(first->mote1->opacity(), 240);
    EXPECT_EQ(second->mote1->opacity(), 238);
}
