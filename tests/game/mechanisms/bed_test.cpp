// Beds: the map properties, the hero hiding (standing still only) and
// walking out, the first touch waking the cooks (once; never with "emove"
// 0), the attack tip of level 3, the butcher of level 4 started once per
// level, the cook turning back at an "isback" bed, and the maidservant
// hiding in a free bed.
#include "tests/game/mechanisms/movers_fixture.h"

namespace {

class BedTest : public MoversTest {
protected:
    static std::vector<eBed*> beds() {
        std::vector<eBed*> found;
        for (const auto& e : collisions)
            if (auto* b = dynamic_cast<eBed*>(e.get())) found.push_back(b);
        return found;
    }

    // A cook on the platform that may not move yet.
    eCook* sleepingCook(GameScene* scene) {
        eCook* c = guard<eCook>(scene, 200, kPlatform, 1);
        c->canmove = false;
        return c;
    }
};

} // namespace

TEST_F(BedTest, ReadsItsMapProperties) {
    GameScene* scene = load("beds", 1);
    ASSERT_NE(scene, nullptr);
    auto all = beds();
    ASSERT_EQ(all.size(), 5u);
    struct Expect {
        int isback, emove, attacktip;
        float height; // 57 + world index: the picture's size
    };
    const Expect expected[] = {
        {0, 1, 0, 57}, // no properties: world 1's bed, "emove" on
        {1, 0, 0, 57}, // "isback" "0" is a flag that is on; "emove" 0 is off
        {0, 1, 1, 57}, // "emove" 2
        {0, 1, 0, 59}, // "worldid" 3: cliff3.png and its size
        {0, 1, 0, 57}, // "worldid" 9 has no picture: kept; an empty "emove" keeps the default
    };
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->isback, expected[i].isback);
        EXPECT_EQ(all[i]->emove, expected[i].emove);
        EXPECT_EQ(all[i]->attacktip, expected[i].attacktip);
        EXPECT_EQ(all[i]->height, expected[i].height);
        EXPECT_FALSE(listed(objects, all[i])) << "a bed has no logic";
    }
}

TEST_F(BedTest, TheHeroHidesOnlyStandingStillAndAPathTakesHimOut) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    sGlobal::hidebeds = 0;
    eBed* bed = make<eBed>(scene, 300, kGround);
    bed->triggerid = 9;
    auto woken = entity(scene, kKey, 100, kGround);
    woken->passivityid = 9;
    woken->setVisible(false);
    Hero* h = hero(scene, 150, kGround);

    // Walking through: no hiding.
    walkHeroTo(scene, 500);
    frames(60);
    ASSERT_GT(h->x, 320);
    EXPECT_EQ(bed->occupant, nullptr);
    EXPECT_NE(h->state, Hero::kHidden);
    // Stopping on it: hidden.
    walkHeroTo(scene, 330);
    frames(80);
    EXPECT_EQ(h->state, Hero::kHidden);
    EXPECT_EQ(h->detectable, 0);
    EXPECT_EQ(bed->occupant, h);
    EXPECT_EQ(sGlobal::hidebeds, 1);
    EXPECT_EQ(written("update tovelachievement set processnum='1' where achievementname like 'hidebeds%'"), 1);
    EXPECT_TRUE(woken->isVisible()) << "the bed fires its trigger";
    frames(30);
    EXPECT_EQ(sGlobal::hidebeds, 1) << "counted once";
    // A path: he walks out and the bed is free.
    walkHeroTo(scene, 600);
    frames(2);
    EXPECT_EQ(bed->occupant, nullptr);
    EXPECT_EQ(h->detectable, 1);
    frames(100);
    EXPECT_NE(h->state, Hero::kHidden);
}

TEST_F(BedTest, AnOccupiedBedPushesTheHeroOut) {
    struct Case {
        float herox;
        bool leftSide;
    };
    for (const Case& c : {Case{280, true}, Case{320, false}}) {
        SCOPED_TRACE(c.herox);
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        eBed* bed = make<eBed>(scene, 300, kGround);
        auto sleeper = entity(scene, kNoKind, 0, 0);
        bed->occupant = sleeper.get();
        Hero* h = hero(scene, c.herox, kGround);
        frames(4); // settled on the ground (vy -1), then pushed
        EXPECT_NE(h->state, Hero::kHidden);
        EXPECT_EQ(h->x, c.leftSide ? bed->x - h->width - 1 : bed->x + bed->width + 1);
        EXPECT_EQ(bed->occupant, sleeper.get());
        endLevel();
    }
}

TEST_F(BedTest, TheFirstTouchWakesTheCooksOnceAndNeverWithEmoveOff) {
    for (bool emove : {true, false}) {
        SCOPED_TRACE(emove ? "emove" : "emove 0");
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        eCook* cook = sleepingCook(scene);
        cook->setVisible(false);
        scene->hideenemy = 1;
        eBed* bed = make<eBed>(scene, 600, kGround);
        bed->emove = emove;
        hero(scene, 700, kGround);
        walkHeroTo(scene, 560); // walks through the bed
        frames(1);
        EXPECT_EQ(cook->canmove, emove);
        EXPECT_EQ(cook->isVisible(), emove);
        EXPECT_EQ(scene->hideenemy, emove ? 0 : 1);
        EXPECT_EQ(bed->triggered, emove ? 1 : 0);
        // Touching it again changes nothing.
        cook->canmove = false;
        frames(5);
        EXPECT_FALSE(cook->canmove);
        endLevel();
    }
}

TEST_F(BedTest, TheAttackTipShowsOnceOnLevelThreeOnly) {
    for (int level : {3, 2}) {
        SCOPED_TRACE(level);
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        sGlobal::level = level;
        sGlobal::bTip[6] = false;
        eCook* cook = sleepingCook(scene);
        eBed* bed = make<eBed>(scene, 300, kGround);
        bed->emove = 0;
        bed->attacktip = 1;
        hero(scene, 320, kGround);
        frames(3);
        bool shown = level == 3;
        EXPECT_EQ(sGlobal::bTip[6], shown);
        EXPECT_EQ(bed->attacktip, shown ? 0 : 1);
        EXPECT_EQ(written("update toveltip set isshow=1 where tipname='attacktip'"), shown ? 1 : 0);
        EXPECT_FALSE(cook->canmove) << "\"emove\" 0 wakes nobody";
        endLevel();
        std::lock_guard<std::mutex> lock(mutex);
        presqlarray.clear();
    }
}

TEST_F(BedTest, OnLevelFourTheFirstBedStartsTheButcherOnce) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    sGlobal::level = 4;
    eButcher* butcher = guard<eButcher>(scene, 100, kPlatform, -1);
    butcher->canmove = false;
    eBed* first = make<eBed>(scene, 600, kGround);
    eBed* second = make<eBed>(scene, 300, kGround);
    hero(scene, 700, kGround);
    walkHeroTo(scene, 650);
    frames(20);
    EXPECT_EQ(closeShowingTips(), 1) << "the safety tip shows";
    ASSERT_EQ(first->triggered, 1);
    EXPECT_TRUE(butcher->canmove);
    EXPECT_EQ(butcher->state, eEnemy::kWalking);
    EXPECT_TRUE(sGlobal::isLeavleBulletRun);
    EXPECT_TRUE(sGlobal::bTip[3]) << "the safety tip";
    EXPECT_EQ(written("update toveltip set isshow=1 where tipname='safetip'"), 1);
    // The second bed's first touch wakes the cooks again, not the butcher.
    butcher->canmove = false;
    walkHeroTo(scene, 250);
    frames(200);
    ASSERT_EQ(second->triggered, 1);
    EXPECT_FALSE(butcher->canmove);
    EXPECT_EQ(written("update toveltip set isshow=1 where tipname='safetip'"), 1);
}

TEST_F(BedTest, ACookTurnsBackOnlyAtAnIsbackBed) {
    for (bool isback : {true, false}) {
        SCOPED_TRACE(isback ? "isback" : "plain bed");
        GameScene* scene = yard();
        ASSERT_NE(scene, nullptr);
        eBed* bed = make<eBed>(scene, 300, kGround);
        bed->isback = isback;
        bed->emove = 0;
        eCook* cook = guard<eCook>(scene, 230, kGround, 1);
        cook->reverseborder = 1;
        float furthest = cook->x;
        for (int i = 0; i < 300; ++i) {
            frames(1);
            furthest = std::max(furthest, cook->x);
        }
        EXPECT_EQ(furthest < bed->x + bed->width, isback);
        endLevel();
    }
}

TEST_F(BedTest, AnAlarmedMaidservantHidesInAFreeBedAndLeavesItCalm) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    eBed* bed = make<eBed>(scene, 200, kGround);
    bed->emove = 0;
    eMaidservant* maid = guard<eMaidservant>(scene, 400, kGround, 1);
    maid->reverseborder = 1;
    hero(scene, 500, kGround);
    for (int i = 0; i < 300 && maid->state != eMaidservant::kHidden; ++i) frames(1);
    ASSERT_EQ(maid->state, eMaidservant::kHidden);
    EXPECT_EQ(bed->occupant, maid);
    EXPECT_EQ(maid->bed.get(), bed);
    person->detectable = 0; // the hero is out of sight: she comes out
    frames(1);
    EXPECT_EQ(bed->occupant, nullptr);
    EXPECT_EQ(maid->bed, nullptr);
}
