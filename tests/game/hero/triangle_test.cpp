// The triangle pieces, the triangle frame and the inner door: pieces fly to
// the door, the third arrival opens it, the small triangles go with the
// frame; the glow stays where a piece lay during its flight.
#include "engine/assets/animation_cache.h"
#include "game/mechanisms/door_inside.h"
#include "game/mechanisms/triangle.h"
#include "game/mechanisms/triangle_fragment.h"
#include "tests/game/hero/hero_fixture.h"

namespace {

// Each test loads a level through level(), then finds pieces and the frame by kind in the global
// `objects` list, so a null result means the entity has left the level. Pickups are started by
// calling collisioncheck() directly or by placing the hero on a piece. addTriangle() and
// openDoor() are also called alone, to check the frame and the door without a flight.
class TriangleTest : public HeroTest {
protected:
    // Pieces on the ground far from the hero, the door at the right.
    GameScene* level() {
        return loadMap(groundMap(), {{"hero", 40, 33, 40, 60},
                                     {"triangle1", 200, 40, 24, 24},
                                     {"triangle2", 300, 40, 24, 24},
                                     {"triangle3", 400, 40, 24, 24},
                                     {"door", 800, 33, 60, 80}});
    }
    static TriangleFragment* piece(int kind) {
        for (const auto& e : objects)
            if (e->type == kind) return dynamic_cast<TriangleFragment*>(e.get());
        return nullptr;
    }
    static Triangle* frame() {
        for (const auto& e : objects)
            if (e->type == kTriangleFrame) return dynamic_cast<Triangle*>(e.get());
        return nullptr;
    }
};

TEST_F(TriangleTest, TheThirdArrivalOpensTheDoorInAnyOrder) {
    // The last arrival is piece three in one order and piece two in the other, so the door has to
    // go by how many arrived, not by which came last.
    const int orders[][3] = {{kTriangleOne, kTriangleTwo, kTriangleThree}, {kTriangleThree, kTriangleOne, kTriangleTwo}};
    for (const auto& order : orders) {
        GameScene* g = level();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->innerdoor, nullptr);
        // The counted reference keeps the frame alive after the third arrival removes it from
        // `objects`; its small triangle pointers are read after that.
        engine::RefPtr<Triangle> tri = frame();
        ASSERT_NE(tri, nullptr);
        EXPECT_FALSE(tri->isVisible());
        EXPECT_EQ(tri->active, 0);
        for (int i = 0; i < 3; ++i) {
            TriangleFragment* p = piece(order[i]);
            ASSERT_NE(p, nullptr);
            person->collisioncheck(p);
            EXPECT_EQ(audio_->calls().back().path, "music/zhujue_daoju.mp3");
            // Half a second is 30 frames at 60 a second, which leaves 2 for the hand-over. `p` is
            // not used after this; the piece is looked up again by kind.
            frames(32); // the half-second flight and the hand-over
            EXPECT_EQ(piece(order[i]), nullptr) << "gone after its flight";
            EXPECT_EQ(g->innerdoor->open, i == 2 ? 1 : 0) << "after piece " << i + 1;
        }
        EXPECT_EQ(frame(), nullptr) << "the frame leaves with the third";
        EXPECT_EQ(tri->smallone, nullptr);
        EXPECT_EQ(tri->smalltwo, nullptr);
        EXPECT_EQ(tri->smallthree, nullptr);
        // The next order loads a new level. piece() and frame() return the first match in the
        // global list, so entities left from this one could be found instead.
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
}

TEST_F(TriangleTest, SmallTrianglesShowAtTheDoorUntilTheThird) {
    GameScene* g = level();
    ASSERT_NE(g, nullptr);
    Triangle* tri = frame();
    ASSERT_NE(tri, nullptr);
    DoorInside* door = g->innerdoor;
    tri->addTriangle(kTriangleTwo);
    ASSERT_NE(tri->smalltwo, nullptr);
    EXPECT_EQ(tri->smalltwo->position(), engine::Vec2(door->x - 21, door->y - 6));
    EXPECT_EQ(tri->smalltwo->anchorPoint(), engine::Vec2(0, 0));
    // The small triangle is a child of the level, not of the frame, so taking the frame's node
    // away does not remove it by itself.
    EXPECT_EQ(tri->smalltwo->parent(), g);
    tri->addTriangle(kTriangleOne);
    ASSERT_NE(tri->smallone, nullptr);
    EXPECT_EQ(tri->smallone->position(), engine::Vec2(door->x - 3, door->y + 15));
    tri->addTriangle(kHero);
    EXPECT_EQ(tri->smallthree, nullptr) << "another kind makes nothing";
    EXPECT_EQ(door->open, 0) << "two pieces: closed";
    tri->addTriangle(kTriangleThree);
    EXPECT_EQ(tri->smallthree->position(), engine::Vec2(door->x, door->y - 6));
    EXPECT_EQ(door->open, 1);
    EXPECT_EQ(tri->dead, 1);
    // Taken before the frame runs, because `tri` is marked dead and may be gone afterwards; only
    // `one` is used from here on.
    engine::RefPtr<engine::Sprite> one = tri->smallone;
    frames(1);
    EXPECT_EQ(one->parent(), nullptr) << "the small triangles vanish a frame later";
}

TEST_F(TriangleTest, APieceInFlightKeepsItsGlowBehindAndCannotBeTakenTwice) {
    GameScene* g = level();
    ASSERT_NE(g, nullptr);
    engine::RefPtr<TriangleFragment> p = piece(kTriangleTwo);
    ASSERT_NE(p, nullptr);
    frames(1);
    engine::Vec2 lying = p->glow->position();
    EXPECT_EQ(lying.x, 300);
    // The hero stands on it the whole time: its bound (x, y) stays where it lay.
    putHero(280, 33);
    // Ten of about 30 flight frames, so the checks below see the piece in mid-air.
    frames(10);
    EXPECT_EQ(p->active, 0);
    EXPECT_EQ(p->state, 1);
    EXPECT_NE(p->position(), engine::Vec2(300, 40)) << "the sprite flies";
    EXPECT_EQ(p->glow->position(), lying) << "the glow stays where it lay";
    // The flight moves only the sprite's position; the entity's own x stays, so the hero still
    // overlaps it and only active 0 prevents a second pickup.
    EXPECT_EQ(p->x, 300);
    // 35 frames in all, past the end of the flight.
    frames(25);
    EXPECT_EQ(p->position(), engine::Vec2(g->innerdoor->x, g->innerdoor->y)) << "at the door's centre";
    EXPECT_EQ(p->glow->parent(), nullptr) << "the glow goes with the piece";
    EXPECT_NE(frame()->smalltwo, nullptr);
    int pickups = 0;
    for (const auto& c : audio_->calls()) pickups += c.path == "music/zhujue_daoju.mp3";
    EXPECT_EQ(pickups, 1) << "taken once";
}

TEST_F(TriangleTest, PiecesBobAroundTheirPlace) {
    GameScene* g = level();
    ASSERT_NE(g, nullptr);
    TriangleFragment* p = piece(kTriangleOne);
    float lo = 1e9f, hi = -1e9f;
    // The run has to be long enough to reach both ends of the bob. Sampling once a frame can miss
    // the exact peak, hence the 0.2 tolerance.
    for (int i = 0; i < 400; ++i) {
        frames(1);
        lo = std::min(lo, p->positionY());
        hi = std::max(hi, p->positionY());
    }
    EXPECT_NEAR(hi, 40 + 5, 0.2);
    EXPECT_NEAR(lo, 40 - 5, 0.2);
    EXPECT_EQ(p->y, 40) << "its place does not move";
}

TEST_F(TriangleTest, TheOpenDoorSparklesAfterItsEffect) {
    GameScene* g = level();
    ASSERT_NE(g, nullptr);
    // The frame has to be registered before the animation below looks it up by name.
    addFrame("star1.png", 10, 10);
    engine::animations().addAnimation(
        engine::make<engine::Animation>(std::vector<engine::RefPtr<engine::SpriteFrame>>{
                                            engine::spriteFrames().find("star1.png")},
                                        0.1f)
            .get(),
        "star");
    g->innerdoor->openDoor();
    EXPECT_EQ(g->innerdoor->open, 1);
    frames(2); // no "dooreffect" here: straight to the sparkle
    EXPECT_EQ(g->innerdoor->runningActionCount(), 1u);
    EXPECT_EQ(g->innerdoor->spriteFrame(), engine::spriteFrames().find("star1.png").get());
    // The animation cache is shared, so "star" is removed to keep it out of later tests.
    engine::animations().remove("star");
}

} // namespace
