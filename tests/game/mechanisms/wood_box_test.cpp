// The wood box: how it falls and lands, what it does to guards, rifts and
// plates it meets, and how the hero meets it.
#include "engine/assets/tmx_map.h"
#include "tests/game/mechanisms/barrier_fixture.h"

namespace {

class WoodBoxTest : public BarrierTest {};

struct DropCase {
    const char* name;
    float startY;
    // Whether the box is still in the object list after 40 frames; a smashed one has been removed.
    bool stays;
};

// The yard's ground top is y 32: a box a few pixels above it lands; one
// that falls far enough to pass a step of 3 pixels a frame is smashed.
const DropCase kDropCases[] = {
    {"resting on the ground", 32, true},
    {"a short drop", 38, true},
    {"a fall from high up", 150, false},
};

class BoxDrops : public WoodBoxTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BoxDrops, LandSoftlyOrVanishSilently) {
    const DropCase& c = GetParam();
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto box = make<eWoodBox>(scene, 800, c.startY);
    frames(40);
    EXPECT_EQ(inObjects(box.get()), c.stays) << c.name;
    if (c.stays) {
        EXPECT_FLOAT_EQ(box->y, 32) << c.name << ": it rests on the ground line";
        // Landing clears falling, while a smashed box keeps it at 1, since it was removed in the
        // middle of its fall.
        EXPECT_EQ(box->falling, 0) << c.name;
    } else {
        EXPECT_EQ(box->falling, 1) << c.name;
        EXPECT_EQ(played("music/huimie.mp3"), 0) << c.name << ": a smashed box goes without a sound";
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, BoxDrops, ::testing::ValuesIn(kDropCases));

TEST_F(WoodBoxTest, FallingBoxKillsAVisibleGuardAndOnlyPushesAnInvisibleOne) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "visible cook" : "invisible cook");
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        // The score is global and survives from one pass to the next, so it is cleared for the 20
        // points below to come from this kill alone.
        sGlobal::killscores = 0;
        eCook* cook = guard<eCook>(scene, 790, kGround, 0);
        cook->canmove = false;
        cook->setVisible(visible);
        // Holds the cook through the frames: a killed guard may leave the scene's lists, and his
        // dead and cause fields are read afterwards.
        engine::RefPtr<eCook> keep(cook);
        auto box = make<eWoodBox>(scene, 800, 200);
        frames(30);
        if (visible) {
            EXPECT_NE(cook->dead, 0);
            EXPECT_EQ(cook->cause, kWoodBox);
            EXPECT_EQ(sGlobal::killscores, 20);
        } else {
            EXPECT_EQ(cook->dead, 0);
            EXPECT_EQ(sGlobal::killscores, 0);
            // He started at x 790, left of the box at 800, so he ends with his right edge against
            // the box's left one.
            EXPECT_FLOAT_EQ(cook->x, 800 - cook->width) << "pushed out to its own side";
        }
        endLevel();
    }
}

TEST_F(WoodBoxTest, GuardPushedToItsSideButNotWhenLevelWithTheBox) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto box = make<eWoodBox>(scene, 500, 32);
    // The box spans x 500 to 548 and a cook is 40 wide. From 480 he goes left to 460, from 520
    // right to 548. At exactly 500 neither side applies and he stays.
    struct {
        float x, expected;
    } cases[] = {{480, 500 - 40}, {520, 548}, {500, 500}};
    for (const auto& c : cases) {
        eCook* cook = guard<eCook>(scene, c.x, kGround, 0);
        box->collisioncheck(cook);
        EXPECT_FLOAT_EQ(cook->x, c.expected) << "a cook at x " << c.x;
        cook->dead = 2;
    }
}

TEST_F(WoodBoxTest, BoxOverALedgeByOneCornerSlidesOff) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    // The platform ends at x 384: the box's left corner is over it, its
    // inner points are not.
    auto box = make<eWoodBox>(scene, 382, kPlatformTop + 1);
    frames(1);
    EXPECT_FLOAT_EQ(box->x, 388) << "away from the ledge, 6 pixels a frame";
    frames(1);
    EXPECT_FLOAT_EQ(box->x, 388) << "off the ledge it falls straight";
    EXPECT_LT(box->y, kPlatformTop - 1);

    // The mirror case at the platform's left end (x 64).
    auto other = make<eWoodBox>(scene, 64 - 46, kPlatformTop + 1);
    frames(1);
    EXPECT_FLOAT_EQ(other->x, 64 - 52);
}

TEST_F(WoodBoxTest, FallingBoxBreaksARift) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    // The rift at x 128 starts in column 4, the tile checked before and after. The box, from x 140
    // to 188, comes down within its four tiles.
    auto rift = make<eRift>(scene, 128, kPlatformBottom, false);
    engine::TMXLayer* floor = scene->map->layer("floor");
    ASSERT_NE(floor->tileGIDAt(4, 13), 0u);
    auto box = make<eWoodBox>(scene, 140, 500);
    frames(60);
    EXPECT_FALSE(inObjects(rift.get()));
    EXPECT_EQ(floor->tileGIDAt(4, 13), 0u) << "the rift took its floor with it";
    EXPECT_FALSE(inObjects(box.get()));
}

TEST_F(WoodBoxTest, BoxTouchingAPlateBreaksAndSinksItOnlyWhenMoving) {
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "a falling box" : "a box at rest");
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        hero(scene, 40, kGround);
        auto plate = make<eTwoTread>(scene, 800, kGround);
        auto gate = make<eTwoGate>(scene, 900, kGround);
        // From 200 the box is fast when it reaches the plate. From 40 it is only 8 pixels above
        // the ground, so it touches the plate with hardly any speed and breaks without sinking it.
        auto box = make<eWoodBox>(scene, 808, fast ? 200.0f : 40.0f);
        frames(60);
        EXPECT_NE(box->dead, 0) << "any touch breaks the box";
        EXPECT_EQ(inObjects(plate.get()), !fast);
        EXPECT_EQ(gate->dead != 0, fast);
        endLevel();
    }
}

TEST_F(WoodBoxTest, PlainHeroIsStoppedAndASteeringOnePushes) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto box = make<eWoodBox>(scene, 500, 32);
    Hero* h = hero(scene, 440, kGround);
    walkHeroTo(scene, 700);
    frames(20);
    // His front is taken at four fifths of his width, and it may overlap the box's left edge by
    // less than 4 pixels.
    EXPECT_LT(h->x + h->width * 4 / 5, 500 + 4) << "he does not pass the box";
    EXPECT_TRUE(scene->road.empty()) << "his path ends there";
    EXPECT_FLOAT_EQ(box->x, 500);

    h->controlled = kCook; // steering a cook (done by hand)
    h->weight = 30;
    // The box ended his first path, so he needs a new one before he can push.
    walkHeroTo(scene, 700);
    frames(20);
    EXPECT_GT(box->x, 500) << "the steered cook pushes it ahead";
    EXPECT_NEAR(box->x, h->x + 4 * h->width / 5, 3) << "just in front of him";
}

// A hero steering a cook meets a box: he lands on it when he comes down
// onto it fast, and pushes it otherwise.
struct SteerCase {
    const char* name;
    float vy;
    float spriteAbove; // his sprite above his y (and the box's)
    bool airborne;
    bool lands;
};

// The first row meets all the conditions for landing: fast descent, sprite well above the box, no
// trampoline flight. Each other row changes exactly one of them, and that is enough to turn the
// landing into a push.
const SteerCase kSteerCases[] = {
    {"coming down fast from above", -5, 30, false, true},
    {"walking into it", -1, 30, false, false},
    {"in a trampoline flight", -5, 30, true, false},
    {"his sprite level with the box", -5, 2, false, false},
};

class SteeringIntoABox : public WoodBoxTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringIntoABox, LandsOnItOrPushesIt) {
    const SteerCase& c = GetParam();
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto box = make<eWoodBox>(scene, 500, 32);
    // The half pixel is deliberate: landing drops it, giving x 470, while a push places the box
    // from the unrounded 470.5.
    Hero* h = hero(scene, 470.5f, 32);
    h->controlled = kCook;
    h->vx = 3;
    h->vy = c.vy;
    if (c.airborne) h->state = Hero::kAirborne;
    // Moves the sprite alone; h->y stays at 32, level with the box. The check must therefore look
    // at the drawn height to tell coming from above from walking in.
    h->setPosition(h->x, h->y + c.spriteAbove);
    h->collisioncheck(box.get());
    if (c.lands) {
        EXPECT_EQ(h->yoffset, 47) << c.name << ": on top of the box";
        EXPECT_FLOAT_EQ(h->x, 470) << c.name;
        EXPECT_FLOAT_EQ(box->x, 500) << c.name;
    } else {
        EXPECT_EQ(h->yoffset, 0) << c.name;
        EXPECT_FLOAT_EQ(box->x, 470.5f + 4 * h->width / 5) << c.name << ": pushed ahead of him";
        EXPECT_FLOAT_EQ(h->speed, 1) << c.name << ": slowed by 2";
    }
}

INSTANTIATE_TEST_SUITE_P(Steering, SteeringIntoABox, ::testing::ValuesIn(kSteerCases));

} // namespace
