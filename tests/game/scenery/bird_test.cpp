// The small bird: only after level 15; only the hero startles it, from up
// to 100 pixels away; it flies off the screen and is gone exactly 2 seconds
// later, never landing and never startled twice.
#include "game/actors/small_bird.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

// Puts a bird in the level, either through the map loader or by hand, and lets frames run so that
// the hero's distance decides whether it flies. The field active tells the tests that it was
// startled: 1 while it sits, 0 once it is on its way. Its end is seen when it leaves the object
// list.
class BirdTest : public SceneryTest {
protected:
    // Skips the loader and its level limit, so level 1 will do. The local reference ends on
    // return, so the bird lives on only through the level that holds it.
    SmallBird* bird(GameScene* scene, float bx, float by) {
        auto b = engine::make<SmallBird>(scene);
        b->x = bx;
        b->y = by;
        b->place();
        return b.get();
    }
};

} // namespace

TEST_F(BirdTest, MadeFromTheMapOnlyAfterLevel15) {
    // The two sides of the limit: 15 is the last level without a bird, 16 the first with one.
    for (int level : {15, 16}) {
        SCOPED_TRACE(level);
        GameScene* scene = loadLevel(level, {MapObject("bird", 300, 33, 32, 24)}, {});
        ASSERT_NE(scene, nullptr);
        Origin* b = findKind(scene, "SmallBird");
        EXPECT_EQ(b != nullptr, level > 15);
        if (b) {
            EXPECT_EQ(b->parent(), scene);
            EXPECT_EQ(b->zOrder(), 19);
            EXPECT_TRUE(objects.contains(b) && collisions.contains(b));
            EXPECT_EQ(b->type, kNoKind);
            EXPECT_EQ(b->runningActionCount(), 1u) << "pecking";
        }
        endLevel();
    }
}

TEST_F(BirdTest, OnlyTheHeroStartlesIt) {
    struct Case {
        const char* who;
        float gap; // pixels between its right edge and the bird
        bool startles;
    };
    // The two hero gaps lie on either side of the 100 px reach. The cook at 90 and the key right
    // on the bird show that nearness alone is not enough.
    for (Case c : {Case{"hero", 90, true}, Case{"hero", 120, false}, Case{"cook", 90, false},
                   Case{"key", 0, false}}) {
        SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.gap));
        GameScene* scene = loadLevel(1, {}, {});
        ASSERT_NE(scene, nullptr);
        SmallBird* b = bird(scene, 400, kGround);
        std::string who = c.who;
        if (who == "hero") {
            Hero* h = hero(scene, 0, kGround);
            // Places the right edge at the gap: a hero 40 wide with a gap of 90 stands at 270 and
            // ends at 310.
            h->x = 400 - c.gap - h->width;
            h->place();
        } else if (who == "cook") {
            eCook* cook = guard<eCook>(scene, 0, kGround, 0);
            cook->x = 400 - c.gap - cook->width;
            cook->place();
        } else {
            entity(scene, kKey, 400, kGround);
        }
        frames(2);
        EXPECT_EQ(b->active, c.startles ? 0 : 1);
        EXPECT_EQ(b->position() != engine::Vec2(400, kGround), c.startles) << "a startled bird is on its way";
        endLevel();
    }
}

TEST_F(BirdTest, FliesOffAndIsGoneAfterExactly2Seconds) {
    GameScene* scene = loadLevel(1, {}, {});
    ASSERT_NE(scene, nullptr);
    SmallBird* b = bird(scene, 400, kGround);
    // The bird is still read after the level has dropped it, so the test holds a reference.
    engine::RefPtr<Origin> keep = b;
    hero(scene, 360, kGround); // stays beside it all along
    int startled = -1, frame = 0;
    float lastY = b->position().y;
    // The limit of 300 frames ends the loop if the bird never leaves.
    while (objects.contains(b) && frame < 300) {
        frames(1);
        ++frame;
        if (startled < 0 && b->active == 0) startled = frame;
        // The height is compared only in flight, not before the start or on the frame that removes
        // it.
        if (startled < 0 || !objects.contains(b)) continue;
        EXPECT_GE(b->position().y, lastY) << "rising to its height, never coming down (frame " << frame << ")";
        lastY = b->position().y;
    }
    ASSERT_GT(startled, 0) << "the hero did not startle it";
    // 2 seconds at 60 frames each are 120. A second startle would begin the flight again and make
    // this larger.
    EXPECT_EQ(frame - startled, 120) << "removed on the frame the 2 s flight ends, not startled again";
    engine::Vec2 end = b->position();
    // 50 px beyond either side of a screen 960 wide.
    EXPECT_TRUE(end.x == -50 || end.x == 1010) << "off the screen: " << end.x;
    EXPECT_GE(end.y, 220);
    EXPECT_LT(end.y, 420);
    EXPECT_EQ(b->isFlipX(), end.x == 1010) << "mirrored when it flies right";
    EXPECT_EQ(b->parent(), nullptr);
}
