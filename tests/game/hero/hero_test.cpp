// The hero on small maps: following his path (walk, snap, climb, fall, the
// unreachable step above), the end of a path and the win, the statuses and
// their icons, death and its report, the trampoline flight, what he does
// with keys, shadows, gates and the door, his own trigger, the idle loop.
#include "engine/assets/animation_cache.h"
#include "engine/core/log.h"
#include "game/level/tool_node.h"
#include "game/mechanisms/door_inside.h"
#include "game/mechanisms/e_key.h"
#include "game/store/database.h"
#include "tests/game/hero/hero_fixture.h"

namespace {

// The time of one frame at 60 frames a second, handed to the logic calls made directly.
constexpr float kFrame = 1.0f / 60;

// The tests drive the hero in two ways. step calls his logic alone, which keeps a path test free
// of other entities; frames runs the complete frame, with the overlap pass before his logic and
// the resets at the end, and is needed where touching something matters.
class HeroFollowTest : public HeroTest {
protected:
    // The hero is placed again after loading, so a test can count pixels from exactly (x, y). A
    // failed load is passed on as null for the caller to assert on.
    GameScene* ground(float x = 100, float y = 33) {
        GameScene* g = loadMap(edgeMap(), {{"hero", x, y, 40, 60}});
        if (g && person) putHero(x, y);
        return g;
    }
    // Replaces whatever path was there. The steps are positions of the hero's bottom-left corner,
    // the same point that person->x and person->y hold.
    static void setRoad(GameScene* g, std::initializer_list<std::pair<float, float>> steps) {
        g->road.clear();
        for (auto [x, y] : steps) {
            auto n = engine::make<RoadNode>();
            n->x = x;
            n->y = y;
            g->road.push(n.get());
        }
    }
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) person->logic(kFrame);
    }
};

TEST_F(HeroFollowTest, AFivePixelStepAtSpeedThreeTakesTwoFrames) {
    GameScene* g = ground();
    ASSERT_NE(g, nullptr);
    // From 100 the first frame gives 103. The 2 pixels left are less than his speed of 3, so the
    // second frame lands on 105 and not on 106.
    setRoad(g, {{105, 33}});
    step();
    EXPECT_EQ(person->x, 103) << "three pixels";
    EXPECT_EQ(person->state, Hero::kWalking);
    EXPECT_EQ(person->vx, 3);
    EXPECT_NE(person->loopsound, 0u) << "the walking loop plays";
    // A step stays in the path until he stands on it, so the path is not yet empty halfway.
    EXPECT_EQ(g->road.size(), 1u);
    step();
    EXPECT_EQ(person->x, 105) << "then a snap onto the step";
    EXPECT_TRUE(g->road.empty());
    EXPECT_EQ(person->state, Hero::kWaiting) << "the path's end starts the idle loop";
    EXPECT_EQ(person->loopsound, 0u);
    EXPECT_EQ(person->fallspeed, person->basespeed);
}

TEST_F(HeroFollowTest, StepsStraightUpOrDown) {
    struct Case {
        const char* what;
        float heroY, stepY;
        int frames;
        float y;
        bool reached;
        int state;
    };
    // The limit for climbing lies between 7 and 8 pixels. Seven above goes 33, 36, 39 and then
    // snaps to 40; eight above leaves him at 33 with the step still in his path after 30 frames.
    // Downwards there is no such limit: 7 below is climbed and 87 below is a fall.
    const Case cases[] = {
        {"8 pixels above is never reached", 33, 41, 30, 33, false, Hero::kIdle},
        {"7 above is climbed at his speed", 33, 40, 1, 36, false, Hero::kClimbing},
        {"7 above: 3, 3, then the snap", 33, 40, 3, 40, true, Hero::kWaiting},
        {"7 below is climbed down as well", 100, 93, 1, 97, false, Hero::kClimbing},
        {"far below: he falls along the path onto the ground", 120, 33, 40, 33, true, Hero::kWaiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* g = ground(100, c.heroY);
        ASSERT_NE(g, nullptr);
        setRoad(g, {{100, c.stepY}});
        step(c.frames);
        EXPECT_EQ(person->y, c.y);
        EXPECT_EQ(g->road.empty(), c.reached);
        EXPECT_EQ(person->state, c.state);
        // Each row loads a level of its own. The running scene and the entity lists are global, so
        // both are emptied before the next round.
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
}

TEST_F(HeroFollowTest, TurningRoundRestartsTheWalk) {
    GameScene* g = ground();
    ASSERT_NE(g, nullptr);
    auto walks = [&] {
        int n = 0;
        // Counts how often the walking sound was started since the test began. A loop that simply
        // goes on adds nothing.
        for (const auto& c : audio_->calls()) n += c.op == "playEffect" && c.path == "music/zhujue_zoulu.wav";
        return n;
    };
    // Two frames bring him to 106, short of 110, so he is still walking when the path is replaced
    // by one to the left.
    setRoad(g, {{110, 33}});
    step(2);
    EXPECT_EQ(walks(), 1);
    setRoad(g, {{100, 33}, {90, 33}});
    step(1);
    EXPECT_EQ(walks(), 2) << "the other way round";
    EXPECT_TRUE(person->isFlipX()) << "facing left";
    // He goes from 103 to 100 and on to 97. Passing from one step to the next in the same
    // direction must not start the sound again.
    step(2);
    EXPECT_EQ(walks(), 2) << "same way: the loop goes on";
}

TEST_F(HeroFollowTest, WithoutAPathHeFallsToTheGroundOrOutOfTheMap) {
    GameScene* g = ground(100, 150);
    ASSERT_NE(g, nullptr);
    step(40);
    EXPECT_EQ(person->y, 33) << "on the ground";
    EXPECT_EQ(person->fallspeed, 1);
    EXPECT_EQ(person->dead, 0);
    clearLists();
    GameScene::pGame->ReleaseAll();

    TextMap shaft = groundMap();
    // Opens four tiles of the bottom row from column 2, x 64 to 192. The hero covers x 70 to 110,
    // so no ground on either side catches him.
    put(shaft, 19, 2, "....");
    g = loadMap(shaft, {{"hero", 70, 100, 40, 60}});
    ASSERT_NE(g, nullptr);
    putHero(70, 100);
    step(40);
    // He stops at exactly 0 and does not sink below the map, although the fall is what kills him.
    EXPECT_EQ(person->y, 0) << "the map's bottom edge ends the fall";
    EXPECT_EQ(person->dead, 1) << "and the level is lost";
    EXPECT_EQ(person->detectable, 0);
}

TEST_F(HeroFollowTest, WalkingAfterAToolTargetPlansAgainEverySecondFrame) {
    GameScene* g = ground(100, 33);
    ASSERT_NE(g, nullptr);
    auto cook = entity(g, kCook, 600, 33);
    ttarget = cook.get();
    setRoad(g, {{104, 33}, {108, 33}, {112, 33}});
    step(1);
    // The size is read after each of two frames, because the test does not know which of them
    // plans. The path set by hand has 3 steps, so more than 10 can only come from a new plan.
    size_t first = g->road.size();
    step(1);
    size_t second = g->road.size();
    EXPECT_TRUE(first > 10 || second > 10) << "planned again toward the target";
    const RoadNode* last = g->road[g->road.size() - 1];
    EXPECT_LT(std::abs(last->x - 600), 4);
    cook->y = 33 + 31;
    // One step at the x of the current path's first step replaces the long path. Two frames are
    // sure to include a planning one, so a path that stays this short shows that the height
    // difference of 31 stopped it.
    setRoad(g, {{g->road[0]->x, 33}});
    step(2);
    EXPECT_LE(g->road.size(), 1u) << "more than 30 pixels apart in height: not planned again";
    // The target is global and would outlive this level, so it is cleared before another test's
    // hero can go after it.
    ttarget = nullptr;
}

TEST_F(HeroFollowTest, ASteeredCookDoesNotWalkOffItsFloor) {
    // Platform C: cols 20-24 (x 640..800), stand height 193; the hero is 40 wide.
    struct Case {
        const char* what;
        float heroX, stepX;
        bool allowed;
    };
    // At x 780 he would reach to 820, 20 pixels past the platform's end at 800; at 630 he would
    // start 10 pixels before its beginning at 640. At 704 he is entirely above it.
    const Case cases[] = {
        {"floor under both thirds of the step", 700, 704, true},
        {"nothing under its right third, nor two tiles on", 776, 780, false},
        {"nothing under its left third, nor two tiles back", 634, 630, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* g = ground(c.heroX, 193);
        ASSERT_NE(g, nullptr);
        // The edge check applies while he steers a guard. A refused step empties the path and
        // leaves him where he was, which the two checks below look for.
        person->controlled = kCook;
        setRoad(g, {{c.stepX, 193}, {c.stepX + 4, 193}});
        step();
        EXPECT_EQ(g->road.empty(), !c.allowed);
        EXPECT_EQ(person->x, c.allowed ? c.heroX + (c.stepX > c.heroX ? 3 : -3) : c.heroX);
        person->controlled = 0;
        setRoad(g, {{c.stepX, 193}});
        step();
        // An empty path together with an unchanged x is the mark of a refused step. Either one
        // alone is fine, since he may finish the step or still be on his way.
        EXPECT_FALSE(g->road.empty() && person->x == c.heroX) << "the hero himself is not held back";
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
}

TEST_F(HeroFollowTest, HeWinsWhenHisPathEndsAtTheOpenDoor) {
    // The door's bound covers x 814..914; the hero's covers x + 8 .. x + 32.
    struct Case {
        const char* what;
        float heroX;
        bool open;
        int weight;
        int ispass;
    };
    // He ends at x 802 with a bound from 810 to 834, which overlaps the door's from 814. Ending at
    // 702, his bound stops at 734. The win needs the overlap, the open door, the weight of the
    // hero himself and the end of the path together.
    const Case cases[] = {
        {"open door", 800, true, 10, 1},
        {"closed door: he only stands there", 800, false, 10, 0},
        {"steering a guard (heavier) never wins", 800, true, 30, 0},
        {"open door, but his path ends short of it", 700, true, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* g = loadMap(groundMap(), {{"hero", c.heroX, 33, 40, 60}, {"door", 800, 33, 60, 80}});
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->innerdoor, nullptr);
        // The door's x and y are its centre: 14 pixels of shift plus half of the 60 wide picture,
        // and half of its height of 80.
        EXPECT_EQ(g->innerdoor->x, 800 + 14 + 30);
        EXPECT_EQ(g->innerdoor->y, 33 + 40);
        g->innerdoor->open = c.open;
        person->weight = c.weight;
        putHero(c.heroX, 33);
        // Two pixels are less than his speed, so the path ends within the single frame that is run
        // below.
        setRoad(g, {{c.heroX + 2, 33}});
        // The result is static and would carry the win of the first row into the others.
        sGlobal::ispass = 0;
        frames(1); // the overlap pass marks him at the door, then his logic
        EXPECT_EQ(person->x, c.heroX + 2) << "he walked his path to its end this frame";
        EXPECT_TRUE(g->road.empty());
        EXPECT_EQ(sGlobal::ispass, c.ispass);
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
}

TEST_F(HeroFollowTest, TheDoorCountsFortyPixelsToTheRightOfItsPicture) {
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}, {"door", 500, 33, 60, 80}});
    ASSERT_NE(g, nullptr);
    engine::Rect b = g->innerdoor->GetBound();
    // The bound starts at 514 and is 60 + 40 = 100 wide, so it ends at 614.
    EXPECT_EQ(b, engine::Rect(514, 33, 100, 80));
    // With x at 606 his bound begins at 614. The bounds share just an edge, and that already
    // counts as being at the door.
    putHero(614 - 8, 33); // his bound's left edge on the door bound's right edge
    frames(1);
    EXPECT_EQ(person->atdoor, 0) << "reset at the end of every frame";
    // The mark is gone once a frame is over, so the check is called directly to see it set.
    person->collisioncheck(g->innerdoor);
    EXPECT_EQ(person->atdoor, 1);
}

TEST_F(HeroFollowTest, StatusesShowIconsThatFillAndEndAfterTenSeconds) {
    GameScene* g = ground();
    ASSERT_NE(g, nullptr);
    person->status |= Hero::kShoes;
    // A value that is neither his normal 3 nor likely by chance. If the end-of-frame reset ran in
    // spite of the shoes, it would be back at 3.
    person->speed = 1;
    person->logic(0.5f);
    EXPECT_EQ(person->speed, 1) << "the shoes keep the end-of-frame reset off";
    engine::Node* shoe = g->getChildByTag(1003);
    ASSERT_NE(shoe, nullptr);
    EXPECT_NE(g->getChildByTag(1004), nullptr) << "its mask";
    // The first icon stands at his left edge on top of his head: 33 plus his height of 60.
    EXPECT_EQ(shoe->position(), engine::Vec2(100, 33 + 60));
    person->status |= Hero::kCloak;
    person->logic(0.5f);
    engine::Node* cloak = g->getChildByTag(1001);
    ASSERT_NE(cloak, nullptr);
    EXPECT_EQ(cloak->position(), engine::Vec2(132, 93)) << "the second status 32 pixels further";
    EXPECT_EQ(person->detectable, 0);
    EXPECT_EQ(person->opacity(), 120);
    // Two icons of 32 pixels each are in use, so a third would start 64 pixels to the right of his
    // left edge.
    EXPECT_EQ(person->statusslot, 64);
    // The shoes have had two half seconds and the cloak one. Eighteen more make 20 for the shoes,
    // their full ten seconds, and 19 for the cloak, which needs the one further call below to end.
    for (int i = 0; i < 18; ++i) person->logic(0.5f);
    EXPECT_FALSE(person->status & Hero::kShoes) << "ten seconds of shoes";
    EXPECT_EQ(g->getChildByTag(1003), nullptr);
    EXPECT_TRUE(person->status & Hero::kCloak);
    person->logic(0.5f);
    EXPECT_FALSE(person->status & Hero::kCloak);
    EXPECT_EQ(person->detectable, 1);
    EXPECT_EQ(person->opacity(), 255);
    EXPECT_EQ(person->statusslot, 0);
    EXPECT_EQ(person->speed, 3);
}

TEST_F(HeroFollowTest, DeathIsReportedOnceAndEndsTheStatuses) {
    GameScene* g = ground();
    ASSERT_NE(g, nullptr);
    person->status |= Hero::kShoes;
    person->logic(kFrame);
    ASSERT_NE(g->getChildByTag(1003), nullptr);
    // Death goes through two values: 1 starts the dying, and the end of its animation raises it to
    // 2, when the failure is reported.
    person->dead = 1;
    person->logic(kFrame);
    EXPECT_EQ(person->state, Hero::kDying);
    EXPECT_EQ(audio_->calls().back().path, "music/zhujue_siwang.mp3") << "the death sound";
    frames(2); // no "died" animation here: the callback ends the dying at once
    EXPECT_EQ(person->dead, 2);
    EXPECT_EQ(sGlobal::isover, 1);
    EXPECT_EQ(g->getChildByTag(1003), nullptr) << "icons gone on the frame the failure is reported";
    EXPECT_EQ(person->reportdeath, 0);
    // Cleared by hand, so a second report from the next frame would be visible.
    sGlobal::isover = 0;
    person->logic(kFrame);
    EXPECT_EQ(sGlobal::isover, 0) << "once";
}

TEST_F(HeroFollowTest, ATrampolineFlightLandsOnFloorOrComesBack) {
    GameScene* g = ground(300, 100);
    ASSERT_NE(g, nullptr);
    // The flight moves the sprite; he follows it.
    person->state = Hero::kAirborne;
    person->setPosition(310, 90);
    step();
    EXPECT_EQ(person->x, 310);
    EXPECT_EQ(person->y, 90);
    // The sprite is now below the ground's height of 33. He lands, but takes the position of the
    // frame before, because the new one is inside the floor.
    person->setPosition(314, 30); // down into the ground
    step();
    EXPECT_EQ(person->state, Hero::kIdle) << "landed";
    EXPECT_EQ(person->x, 310) << "where the last frame had him";
    EXPECT_EQ(person->y, 90);

    person->state = Hero::kAirborne;
    // A leftover step, to show that leaving the map during a flight also throws away the path.
    g->road.push(engine::make<RoadNode>().get());
    person->setPosition(950, 120); // past the right edge
    step();
    EXPECT_EQ(person->state, Hero::kIdle);
    EXPECT_EQ(person->x, 310);
    EXPECT_TRUE(g->road.empty());
}

TEST_F(HeroFollowTest, TheFourthKeyCountsButFliesToTheThirdPlace) {
    std::vector<MapObject> objects = {{"hero", 100, 33, 40, 60}};
    // The keys lie one pixel apart at x 110 to 113, all within his bound of 108 to 132, so a
    // single frame collects the four of them.
    for (int i = 0; i < 4; ++i) objects.push_back({"key", 110.0f + static_cast<float>(i), 40, 20, 20});
    GameScene* g = loadMap(groundMap(), objects);
    ASSERT_NE(g, nullptr);
    // Counted references keep the keys alive after their flight, when they have left the scene and
    // the test still reads them.
    std::vector<engine::RefPtr<Origin>> keys;
    for (const auto& e : collisions)
        if (e->type == kKey) keys.emplace_back(e.get());
    ASSERT_EQ(keys.size(), 4u);
    frames(1);
    // The count for the level stops at 3, while the overall count and the score of 100 a key go on
    // to the fourth.
    EXPECT_EQ(person->levelkeys, 3);
    EXPECT_EQ(sGlobal::keys, 4);
    EXPECT_EQ(sGlobal::toolscores, 400);
    for (const auto& k : keys) EXPECT_EQ(k->active, 0) << "flying, not collected twice";
    frames(31);
    // The places are 25 pixels apart, and the fourth key shares the third one's at 211.
    const float slots[] = {161, 186, 211, 211};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(keys[i]->position(), engine::Vec2(slots[i], 640 - 75)) << i;
    for (const auto& k : keys) EXPECT_EQ(k->parent(), nullptr) << "gone after the flight";
    int icons180 = 0;
    // The icons left behind have no name to look up, so they are recognised by their drawing order
    // and position.
    for (const auto& c : g->children())
        if (c->zOrder() == 40 && c->position() == engine::Vec2(180, 600)) ++icons180;
    EXPECT_EQ(icons180, 2) << "the third and the fourth key leave their icon on the third place";
    bool stored = false;
    for (const auto& s : statements()) stored |= s.find("like 'keys%'") != std::string::npos;
    EXPECT_TRUE(stored) << "the keys achievement family is written";
}

TEST_F(HeroFollowTest, TheMagnetDrawsKeysUntilWithinThreePixels) {
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60},
                                         {"key", 103, 100, 20, 20},
                                         {"key", 300, 36, 20, 20},
                                         {"key", 500, 200, 20, 20}});
    ASSERT_NE(g, nullptr);
    std::vector<Origin*> keys;
    // The indexes below rely on the keys standing in this list in the order in which the map names
    // them.
    for (const auto& e : objects)
        if (e->type == kKey) keys.push_back(e.get());
    ASSERT_EQ(keys.size(), 3u);
    keys[2]->state = 1; // already flying
    person->status |= Hero::kMagnet;
    // Calls the keys' own logic without a whole frame, so nothing is collected and each key makes
    // exactly one pull of 6 pixels.
    for (Origin* k : keys) k->logic(kFrame);
    EXPECT_EQ(keys[0]->x, 103) << "3 pixels away on x: stays on that axis";
    EXPECT_EQ(keys[0]->y, 94) << "6 pixels a frame on the other";
    EXPECT_EQ(keys[0]->state, 2) << "no more bobbing";
    EXPECT_EQ(keys[1]->x, 294);
    EXPECT_EQ(keys[1]->y, 36) << "3 pixels above: stays";
    EXPECT_EQ(keys[2]->x, 500) << "a flying key is not pulled";
    person->status = 0;
    keys[1]->logic(kFrame);
    EXPECT_EQ(keys[1]->x, 294) << "without the magnet it stays";
}

TEST_F(HeroFollowTest, ReactionsByKind) {
    GameScene* g = ground(300, 33);
    ASSERT_NE(g, nullptr);
    auto shadow = entity(g, kShadow, 300, 40);
    frames(1);
    EXPECT_EQ(person->detectable, 0) << "a shadow hides him";
    // Taking the shadow off the scene is not enough: it would still stand in the two global lists,
    // so it is removed from both before the next case.
    shadow->removeFromParent();
    collisions.remove(shadow.get());
    objects.remove(shadow.get());

    // The first shadow left him hidden. He is made detectable again so that the higher one has
    // something to change if it reaches him.
    person->detectable = 1;
    auto high = entity(g, kShadow, 300, 33 + 41);
    frames(1);
    EXPECT_EQ(person->detectable, 1) << "41 pixels above is out of reach";
}

TEST_F(HeroFollowTest, AGateThatWakesOverHimPutsHimBesideIt) {
    GameScene* g = ground(300, 33);
    ASSERT_NE(g, nullptr);
    person->jumpx = 0; // never flew
    setRoad(g, {{304, 33}, {308, 33}});
    // At x 300 his bound runs from 308 to 332 and so overlaps the gate, which begins at 320. To
    // stand beside it he has to be left of x 288, where his bound ends at 320.
    auto gate = entity(g, kTwoGate, 320, 33); // 32 x 32 at x 320..352
    frames(1);
    EXPECT_TRUE(g->road.empty());
    EXPECT_EQ(person->state, Hero::kWaiting) << "stopped (and idle again)";
    EXPECT_LT(person->GetBound().maxX(), gate->GetBound().minX()) << "beside the gate on his side";
    EXPECT_GT(person->x, 250) << "not back at a stale flight start";
}

TEST_F(HeroFollowTest, HisTriggerFiresIdAfterIdDegreeTimes) {
    GameScene* g = ground();
    ASSERT_NE(g, nullptr);
    auto first = entity(g, kKey, 500, 40), second = entity(g, kCook, 600, 40), twice = entity(g, kKey, 700, 40);
    // The three start hidden and inactive, so being visible or active afterwards shows that a
    // trigger woke them.
    for (auto* e : {first.get(), second.get(), twice.get()}) {
        e->setVisible(false);
        e->active = 0;
    }
    first->passivityid = 50;
    second->passivityid = 51;
    twice->passivityid = 51;
    twice->degree = 2;
    // Two firings are allowed. Each one uses up a degree and moves the id on by one, so the first
    // call looks for 50 and the second for 51.
    person->triggerid = 50;
    person->degree = 2;
    person->TryTrigger();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->active, 1);
    // A woken entity has 20000 added to its id, so a later trigger with id 50 no longer matches
    // it.
    EXPECT_EQ(first->passivityid, 20050);
    EXPECT_EQ(person->triggerid, 51);
    person->TryTrigger();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->x, 600) << "no random shift for a guard woken by the hero";
    EXPECT_FALSE(twice->isVisible()) << "its degree counts down first";
    // It shares id 51 with the cook, but a degree of 2 means that the first match merely counts
    // down to 1.
    EXPECT_EQ(twice->degree, 1);
    EXPECT_EQ(person->degree, 0);
    person->TryTrigger();
    EXPECT_EQ(twice->degree, 1) << "no firings left";

    person->triggerid = 60;
    // One firing is available, and the id matches the hidden key below. What stops it is the pair
    // of trigger type and cause.
    person->degree = 1;
    person->triggertype = kHammerItem;
    person->cause = kCook;
    auto filtered = entity(g, kKey, 800, 40);
    filtered->passivityid = 60;
    filtered->setVisible(false);
    person->TryTrigger();
    EXPECT_FALSE(filtered->isVisible()) << "a trigger type the cause does not match fires nothing";
}

TEST_F(HeroFollowTest, TheIdleLoopFollowsTheSelectedTool) {
    GameScene* g = ground();
    ASSERT_NE(g, nullptr);
    // Just the still picture exists at first, so the first call can set it but finds no animation
    // to loop.
    addFrame("rolehammerwait7.png", 40, 60);
    auto tool = engine::make<ToolNode>();
    tool->toolid = 1;
    g->selectedtool = tool.get();
    person->herowait();
    EXPECT_EQ(person->state, Hero::kWaiting);
    EXPECT_EQ(person->spriteFrame(), engine::spriteFrames().find("rolehammerwait7.png").get());
    EXPECT_EQ(person->runningActionCount(), 0u) << "no \"rolehammerwait\" animation: no loop";
    // Puts him out of the waiting state, so the second call starts from the beginning now that the
    // animation exists.
    person->state = 0;
    engine::animations().addAnimation(
        engine::make<engine::Animation>(std::vector<engine::RefPtr<engine::SpriteFrame>>{
                                            engine::spriteFrames().find("rolehammerwait7.png")},
                                        0.1f)
            .get(),
        "rolehammerwait");
    person->herowait();
    EXPECT_EQ(person->runningActionCount(), 1u) << "wait 5 s, tick, the animation, for ever";
    // HeroTest's own clean-up empties the sprite frames and textures but not the animations, so
    // this name is removed here.
    engine::animations().remove("rolehammerwait");
    g->selectedtool = nullptr;
}

TEST_F(HeroFollowTest, BoundIsTheMiddleThreeFifths) {
    GameScene* g = ground(100, 33);
    ASSERT_NE(g, nullptr);
    // A fifth of his width of 40 is left off on each side: the bound starts at 100 + 8 and is 24
    // wide. The height is kept in full.
    EXPECT_EQ(person->GetBound(), engine::Rect(108, 33, 24, 60));
    EXPECT_EQ(person->width, 40);
    EXPECT_EQ(person->speed, 3);
    EXPECT_EQ(person->weight, 10);
    EXPECT_EQ(person->type, kHero);
}

TEST_F(HeroFollowTest, BestKeysComeFromTheLevelsRow) {
    // The database lives in memory, so the test writes no file and the data is gone once it is
    // closed.
    sqlite3* db = store::openDatabase(":memory:", store::OpenMode::Create, nullptr, false);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(store::execDirect(db,
                                "create table tovellevel(level interger primary key,islock TEXT,keynum interger,"
                                "score interger,isget interger,ismodelock interger,modekeynum interger,"
                                "ismodeget interger,timescore interger,toolscores interger,killscores interger);"
                                "insert into tovellevel values(1,'0',2,0,0,0,1,0,0,0,0);"),
              0);
    sGlobal::pdb = db;
    struct Case {
        int gamemode, best;
    };
    for (Case c : {Case{0, 2}, Case{1, 1}}) {
        // Set before the level is loaded, because the hero's best count is checked right after
        // loading. In mode 0 it is keynum, here 2; in mode 1 it is modekeynum, here 1.
        sGlobal::gamemode = c.gamemode;
        ASSERT_NE(ground(), nullptr);
        EXPECT_EQ(person->bestkeys, c.best) << "mode " << c.gamemode;
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
    // The shared pointer is cleared before the database is closed, so later code does not find a
    // closed handle.
    sGlobal::pdb = nullptr;
    sGlobal::gamemode = 0;
    store::closeDatabase(db);
}

} // namespace
