// Building a level from its map: the map's flags, the property sets of the
// role objects, kinds that are not built yet, the decorations' world index,
// the achievements of entering a world, and a map that cannot be loaded.
// Fixture maps: props/12.tmx and props/16.tmx (map flags set), plain/12.tmx
// (same objects, no flags, plus a decorate group).
#include "engine/core/log.h"
#include "tests/game/level/level_fixture.h"

namespace {

class LoaderTest : public LevelTest {
protected:
    // Objects of the fixture maps, in map order, by the kinds made for them.
    std::vector<TestEntity*> made(int kind) {
        std::vector<TestEntity*> out;
        for (auto& e : madeByKinds())
            if (e->type == kind) out.push_back(static_cast<TestEntity*>(e.get()));
        return out;
    }

    KindSwap key{"key", makeTestKind<kKey>};
    KindSwap bird{"bird", makeTestKind<kNoKind>};
    KindSwap walltread{"walltread", makeTestKind<kWallTread>};
    KindSwap woodbox{"woodbox", makeTestKind<kWoodBox>};
    KindSwap onegate{"onegate", makeTestKind<kOneGate>};
    KindSwap cook{"cook", makeTestKind<kCook>};
};

TEST_F(LoaderTest, MapFlags) {
    GameScene* scene = load("props", 12);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->movetip, 1) << "\"0\" is a non-empty value: the flag is on";
    EXPECT_EQ(scene->tooltip, 0) << "an empty value leaves the flag off";
    EXPECT_EQ(scene->hideenemy, 1);
    EXPECT_EQ(scene->enemiesmove, 0);
    EXPECT_EQ(scene->shadowtip, 0) << "absent";
    EXPECT_FLOAT_EQ(scene->timelimit, 140) << "level 12's limit";

    scene->ReleaseAll();
    scene = load("plain", 12);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->movetip, 0);
    EXPECT_EQ(scene->hideenemy, 0);
    EXPECT_EQ(scene->enemiesmove, 1) << "default when the map has no \"ismove\"";
}

TEST_F(LoaderTest, CommonPropertySet) {
    GameScene* scene = load("plain", 12);
    ASSERT_NE(scene, nullptr);
    auto keys = made(kKey);
    ASSERT_EQ(keys.size(), 2u);
    TestEntity* shown = keys[0]; // passivityid 7, visible 1, degree 2, passivity point (300, 200)
    TestEntity* hidden = keys[1]; // passivityid 7, triggerid 9
    EXPECT_TRUE(shown->isVisible()) << "\"visible\" is read after \"passivityid\"";
    EXPECT_EQ(shown->active, 1);
    EXPECT_FALSE(shown->canmove);
    EXPECT_EQ(shown->passivityid, 7);
    EXPECT_EQ(shown->degree, 2);
    EXPECT_FLOAT_EQ(shown->passivityx, 300);
    EXPECT_FLOAT_EQ(shown->x, 100);
    EXPECT_FLOAT_EQ(shown->y, 32);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->active, 0);
    EXPECT_EQ(hidden->triggerid, 9);
    EXPECT_EQ(hidden->passivityx, -1) << "absent: the default stays";

    // The visible one still waits for its trigger: it counts down, then moves.
    auto fire = entity(scene, kNoKind);
    fire->triggerid = 7;
    fire->TryTrigger();
    EXPECT_EQ(shown->degree, 1);
    EXPECT_FLOAT_EQ(shown->x, 100) << "not woken yet";
    EXPECT_TRUE(hidden->isVisible()) << "degree 1: the first trigger wakes it";
    EXPECT_FLOAT_EQ(hidden->x, 200) << "invisible when woken: keeps its map position";
    fire->TryTrigger();
    EXPECT_FLOAT_EQ(shown->x, 300);
    EXPECT_FLOAT_EQ(shown->y, 200);
    EXPECT_EQ(shown->passivityid, 20007);
}

TEST_F(LoaderTest, EnemyPropertySetAndEntrySequence) {
    GameScene* scene = load("props", 12); // "hide_enemy" on
    ASSERT_NE(scene, nullptr);
    auto cooks = made(kCook);
    ASSERT_EQ(cooks.size(), 2u);
    EXPECT_FALSE(cooks[0]->isVisible()) << "hide_enemy hides an enemy without \"visible\"";
    EXPECT_FLOAT_EQ(cooks[0]->vx, 1) << "direction 1 faces right at its speed";
    EXPECT_TRUE(cooks[0]->canmove);
    EXPECT_TRUE(cooks[1]->isVisible()) << "\"visible\" 1 overrides hide_enemy";
    EXPECT_FLOAT_EQ(cooks[1]->vx, -1) << "direction 0 faces left";
    EXPECT_FALSE(cooks[1]->canmove);
    for (auto* c : cooks) {
        EXPECT_EQ(c->state, 18) << "the entry sequence runs on each enemy";
        EXPECT_EQ(c->runningActionCount(), 1u);
    }
}

TEST_F(LoaderTest, KindsBarriersAndSkippedObjects) {
    KindSwap unbuilt("hammer", nullptr); // stays "not built" whatever lands later
    engine::log::Capture log;
    GameScene* scene = load("plain", 12);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.count("eHammer (\"hammer\") is not built yet"), 1) << "one line for the unbuilt kind";
    EXPECT_FALSE(log.contains("clown"));
    EXPECT_FALSE(log.contains("nosuchkind"));
    EXPECT_TRUE(made(kNoKind).empty()) << "no bird on level 12";

    auto treads = made(kWallTread);
    ASSERT_EQ(treads.size(), 2u);
    EXPECT_TRUE(treads[0]->isFlipX()) << "x 479 is mirrored";
    EXPECT_FALSE(treads[1]->isFlipX()) << "x 480 is not";

    ASSERT_EQ(scene->barriers.size(), 2u);
    EXPECT_EQ(scene->barriers[0]->type, kWoodBox);
    EXPECT_EQ(scene->barriers[1]->type, kOneGate);
    // Every made entity is listed and sits where the map put it.
    for (auto& e : madeByKinds()) {
        EXPECT_TRUE(objects.contains(e.get()));
        EXPECT_EQ(e->position(), engine::Vec2(e->x, e->y));
    }
}

TEST_F(LoaderTest, BirdsOnlyAfterTheFirstWorld) {
    GameScene* scene = load("props", 16);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(made(kNoKind).size(), 1u);
}

TEST_F(LoaderTest, DecorationsBuiltInTheirWorld) {
    static std::vector<int> worlds;
    worlds.clear();
    KindSwap grass("grass", [](GameScene* s) -> engine::RefPtr<Origin> {
        worlds.push_back(sGlobal::bigworldnum);
        return engine::make<TestEntity>(s, kGrass, TestEntity::List::CollisionsOnly);
    });
    engine::log::Capture log;
    GameScene* scene = load("plain", 12);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(worlds, (std::vector<int>{2, 0})) << "worldid 3 builds in world index 2; worldid 9 is refused";
    EXPECT_EQ(sGlobal::bigworldnum, 0) << "the world index is restored";
    EXPECT_TRUE(log.contains("worldid 9"));
}

TEST_F(LoaderTest, WorldEntryAchievementQueuedOnce) {
    GameScene* scene = load("props", 16); // first level of world 2
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sGlobal::jointwonum, 1);
    EXPECT_EQ(scene->achievementqueue, (std::vector<int>{25}));
    auto sql = statements();
    EXPECT_NE(std::find(sql.begin(), sql.end(),
                        "update tovelachievement set processnum='1' where achievementname like 'jointwonum%'"),
              sql.end());

    scene->ReleaseAll();
    scene = load("props", 16);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->achievementqueue.empty()) << "entering again queues nothing";
}

TEST_F(LoaderTest, MissingMapGivesNoScene) {
    engine::log::Capture log;
    engine::files().setAssetRoot(std::string(TOVEL_FIXTURES) + "/grid");
    sGlobal::level = 2;
    EXPECT_EQ(GameScene::create(), nullptr);
    EXPECT_EQ(GameScene::scene(), nullptr);
    EXPECT_EQ(GameScene::pGame, nullptr) << "no pointer to a discarded scene";
    EXPECT_EQ(log.count("map 2.tmx cannot be loaded"), 2);
}

// Asking for a level that cannot be built while one runs leaves the running
// one as it was: its pointer, its sounds, the flags the loader sets.
TEST_F(LoaderTest, AFailedLevelChangesNothingItFound) {
    GameScene* running = load("grid", 1);
    ASSERT_NE(running, nullptr);
    sGlobal::cursceneid = 4;
    sGlobal::isRepeat = true;
    sGlobal::isSecode = true;
    audio_->clear();
    sGlobal::level = 2; // not among the fixtures
    EXPECT_EQ(GameScene::scene(), nullptr);
    EXPECT_EQ(GameScene::pGame, running);
    EXPECT_TRUE(sGlobal::isRepeat);
    EXPECT_TRUE(sGlobal::isSecode);
    EXPECT_TRUE(audio_->calls().empty()) << "no sound was stopped";
}

} // namespace
