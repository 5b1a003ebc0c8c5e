// Shared set-up of the level runtime's tests: a fresh engine (virtual clock,
// seeded random, recording audio, settings in memory), the global game state
// at its initial values, a level loaded from a fixture folder and shown as
// the running scene, and test-only entity kinds standing in for the kinds
// that are not built yet.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "game/actors/origin.h"
#include "game/level/game_scene.h"
#include "game/level/kind_registry.h"
#include "game/level/level_end_state.h"
#include "game/level/level_hero.h"
#include "game/overlays/game_tip.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/sql_queue.h"
#include "game/store/write_path.h"

// An entity with scripted logic and collision reactions, registered like a
// real kind: sprite in the role batch, in `objects` (or `preobjects`) and
// `collisions`.
class TestEntity : public Origin {
public:
    enum class List { Objects, Preobjects, CollisionsOnly };

    TestEntity(GameScene* scene, int kind, List list = List::Objects) : Origin(scene) {
        type = kind;
        width = 32;
        height = 32;
        scene->g_add(this, 10);
        if (list == List::Objects) objects.push(this);
        if (list == List::Preobjects) preobjects.push(this);
        collisions.push(this);
    }
    const char* kind() const override { return "TestEntity"; }

    int logic(float dt) override {
        ++logicCalls;
        if (onLogic) return onLogic(*this);
        return Origin::logic(dt);
    }
    void collisioncheck(Origin* other) override {
        hits.push_back(other);
        if (onCollide) onCollide(*this, *other);
    }

    std::function<int(TestEntity&)> onLogic;
    std::function<void(TestEntity&, Origin&)> onCollide;
    int logicCalls = 0;
    std::vector<Origin*> hits;
};

// Makers for the kind table: every entity a test kind made, in order.
inline std::vector<engine::RefPtr<Origin>>& madeByKinds() {
    static std::vector<engine::RefPtr<Origin>> made;
    return made;
}

template <int Kind>
engine::RefPtr<Origin> makeTestKind(GameScene* scene) {
    auto e = engine::make<TestEntity>(scene, Kind);
    madeByKinds().push_back(e);
    return e;
}

// Stands a test maker in for a listed kind while it lives.
class KindSwap {
public:
    KindSwap(const char* name, MakeKind make, ReadKindProperties read = nullptr) : name_(name) {
        ok_ = replaceKind(name, make, read, &previous_);
    }
    ~KindSwap() {
        if (ok_) replaceKind(name_, previous_.make, previous_.read);
    }
    KindSwap(const KindSwap&) = delete;
    KindSwap& operator=(const KindSwap&) = delete;
    bool ok() const { return ok_; }

private:
    const char* name_;
    KindEntry previous_{};
    bool ok_ = false;
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::director().reset();
        clock_ = std::make_shared<engine::VirtualClock>();
        engine::setClock(clock_);
        engine::setRandom(nullptr);
        audio_ = std::make_shared<engine::RecordingAudio>();
        engine::setAudio(audio_);
        engine::setSettings(nullptr);
        sGlobal::restoreInitialValues();
        sGlobal::screenx = 960;
        sGlobal::screeny = 640;
        // The stamina introduction was seen: a level's first tap reaches it.
        sGlobal::tiliTip = 1;
        seenLevelTips();
        levelEndState() = LevelEndState{};
        clearLists();
        // Statements an earlier test requested go through the writer, which
        // drops them while no database is open; emptying the list by hand
        // would leave the writer counting statements it never saw.
        startsqlthread();
        stopsqlthread();
    }

    void TearDown() override {
        if (GameScene::pGame) GameScene::pGame->ReleaseAll();
        engine::director().reset();
        clearLists();
        madeByKinds().clear();
        engine::setAudio(nullptr);
        engine::setClock(nullptr);
    }

    // The gifts and the tips a level shows on its own (not those of a pick-up
    // or a bed) were seen, so they neither freeze the level nor take its
    // taps; a test of them calls unseenLevelTips().
    static void seenLevelTips() { setLevelTipsSeen(true); }
    static void unseenLevelTips() { setLevelTipsSeen(false); }
    static void setLevelTipsSeen(bool seen) {
        sGlobal::newget1 = sGlobal::newget2 = sGlobal::newget3 = seen ? 1 : 0;
        for (bool* flag : {&sGlobal::isTip3, &sGlobal::isTip4, &sGlobal::isTip6, &sGlobal::isTip7, &sGlobal::isTip9,
                           &sGlobal::isOneLeavelTwoBed})
            *flag = seen;
        for (int slot : {0, 8, 9}) sGlobal::bTip[slot] = seen; // movetip, forcebedtip, forceshoptip
    }

    // Closes the picture tips showing over the running level (the level
    // goes on); returns how many were closed.
    static int closeShowingTips() {
        int closed = 0;
        GameScene* g = GameScene::pGame;
        if (!g) return 0;
        auto children = g->children();
        for (const auto& child : children)
            if (auto* tip = dynamic_cast<GameTip*>(child.get())) {
                engine::RefPtr<GameTip> keep(tip);
                for (int press = 0; press < 2 && tip->parent(); ++press) tip->pressButton(GameTip::kClose);
                ++closed;
            }
        return closed;
    }

    static void clearLists() {
        objects.clear();
        preobjects.clear();
        collisions.clear();
        person = nullptr;
        ttarget = nullptr;
        setHeroEntity(nullptr);
    }

    // Loads level `level` from fixtures/<folder> and runs it; null when the
    // scene could not be built.
    GameScene* load(const std::string& folder, int level) {
        return runLevel(std::string(TOVEL_FIXTURES) + "/" + folder, level);
    }

    // Loads level `level` from the asset folder `assetRoot` and makes it the
    // running scene at once, so the next frame ticks this level; null when
    // the scene could not be built.
    GameScene* runLevel(const std::string& assetRoot, int level) {
        // A scene shown with runWithScene enters at once; with one already
        // running it would only be swapped in at the next frame's end.
        if (engine::director().runningScene()) engine::director().reset();
        engine::files().setAssetRoot(assetRoot);
        sGlobal::level = level;
        sGlobal::bigworldnum = (level - 1) / 15;
        sGlobal::smallnum = (level - 1) % 15;
        auto layer = GameScene::create();
        if (!layer) return nullptr;
        auto scene = engine::Scene::create();
        scene->addChild(layer);
        engine::director().runWithScene(scene);
        return layer.get();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::director().tick();
    }

    engine::RefPtr<TestEntity> entity(GameScene* scene, int kind, float x = 0, float y = 0,
                                      TestEntity::List list = TestEntity::List::Objects) {
        auto e = engine::make<TestEntity>(scene, kind, list);
        e->x = x;
        e->y = y;
        e->place();
        return e;
    }

    // Statements handed to the write path since SetUp.
    static std::vector<std::string> statements() {
        std::lock_guard<std::mutex> lock(mutex);
        return presqlarray;
    }

    std::shared_ptr<engine::VirtualClock> clock_;
    std::shared_ptr<engine::RecordingAudio> audio_;
};
