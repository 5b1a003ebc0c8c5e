// Set-up of the guards' tests on top of the level runtime's (LevelTest): the
// sprite frames whose sizes the entities take, the animations the guards ask
// for (short, so that scenarios run in a few frames), a hero, and a plain
// barrier of a given kind (box, gate, rift, plate) with no behaviour of its own.
//
// Maps (fixtures/<name>/1.tmx, 30 x 20 tiles of 32 px):
//   hall    ground floor (top at y 32) with a one-tile wall at x 640..672,
//           a platform at x 64..384 (top y 224) and a ledge at x 480..576
//           (top y 352). Standing entities rest one pixel above a floor top.
//   roles   the hall with one guard of each kind, a scarecrow shadow, a
//           clown and the hero.
//   patrol  the hall with six guards walking with random turns.
//   maids   the hall with a standing maidservant (x 100) and a patrolling one
//           (x 500) on the ground, the hero on the platform (x 200).
//   pit     a ground floor (top at y 32) with a pit at x 384..512.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/animation.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "game/actors/e_butcher.h"
#include "game/actors/e_cook.h"
#include "game/actors/e_maidservant.h"
#include "game/actors/e_scarecrow.h"
#include "game/actors/hero.h"
#include "game/mechanisms/e_scarecrow_shadow.h"
#include "tests/game/level/level_fixture.h"

constexpr float kGround = 33;   // standing on the ground floor
constexpr float kPlatform = 225; // standing on the platform (x 64..384)
constexpr float kLedge = 353;    // standing on the ledge (x 480..576)
constexpr float kWallX = 640;    // the wall on the ground floor, 32 wide

// A barrier of that kind with none of its behaviour: a visible rectangle in
// `barriers` and `collisions`, nothing else.
class StandInBarrier : public Origin {
public:
    StandInBarrier(GameScene* scene, int kind, float px, float py, float w = 32, float h = 32) : Origin(scene) {
        type = kind;
        x = px;
        y = py;
        width = w;
        height = h;
        setContentSize({w, h});
        scene->g_add(this, 5);
        place();
        collisions.push(this);
        scene->barriers.push(this);
    }
    const char* kind() const override { return "StandInBarrier"; }
};

class GuardTest : public LevelTest {
protected:
    // Frame counts of the guards' animations (each frame 0.1 s = 6 frames).
    struct AnimationFrames {
        const char* suffix;
        int frames;
    };

    void SetUp() override {
        LevelTest::SetUp();
        addFrame("rolewait1.png", 40, 60);
        addFrame("cookpeep1.png", 40, 60);
        addFrame("cookwalk1.png", 40, 60);
        addFrame("butcherpatrol1.png", 50, 70);
        addFrame("maidservantwalk6.png", 36, 60);
        addFrame("maidservantflip1.png", 36, 60);
        addFrame("scarecrowwalk1.png", 40, 64);
        addFrame("scarecrowtransmit6.png", 40, 64);
        addFrame("cakebomb3.png", 28, 24);
        for (const char* prefix : {"cook", "butcher", "scarecrow"})
            for (const char* suffix : {"walk", "run", "flip", "peep", "patrol", "miss", "find"})
                addAnimation(std::string(prefix) + suffix, 2);
        for (const char* suffix : {"walk", "flip", "wait", "find", "spit", "hide"})
            addAnimation(std::string("maidservant") + suffix, 2);
        addAnimation("scarecrowtransmit", 3);
        addAnimation("scarecrowback", 3);
        addAnimation("died", 2);
        addAnimation("butcherzhao", 3);
        sGlobal::smallnum = 0;
    }

    void TearDown() override {
        LevelTest::TearDown();
        engine::spriteFrames().clear();
        engine::animations().clear();
    }

    static void addFrame(const char* name, float w, float h) {
        auto texture = engine::make<engine::Texture>(std::string("test/") + name, engine::Size(w, h));
        engine::spriteFrames().addSpriteFrame(engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, w, h)),
                                              name);
    }

    // An animation of `frames` frames of 0.1 s each.
    static void addAnimation(const std::string& name, int frames) {
        auto texture = engine::make<engine::Texture>("test/anim.png", engine::Size(8, 8));
        auto frame = engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 8, 8));
        auto anim = engine::make<engine::Animation>();
        for (int i = 0; i < frames; ++i) anim->addFrame(frame);
        anim->setDelayPerUnit(0.1f);
        engine::animations().addAnimation(anim.get(), name);
    }

    static void removeAnimation(const std::string& name) { engine::animations().remove(name); }

    GameScene* hall() { return load("hall", 1); }

    // Ends the level so that a test can load another one.
    void endLevel() {
        if (GameScene::pGame) GameScene::pGame->ReleaseAll();
        engine::director().reset();
        clearLists();
    }

    // A guard of kind T standing at (x, y), facing by vx (0: standing
    // still), past its appearance.
    template <class T>
    T* guard(GameScene* scene, float x, float y, float vx) {
        auto g = engine::make<T>(scene);
        g->x = x;
        g->y = y;
        g->vx = vx;
        g->flipcooldown = 0;
        g->place();
        return g.get();
    }

    // The hero standing at (x, y); he is `person`.
    Hero* hero(GameScene* scene, float x, float y) {
        auto h = engine::make<Hero>(scene);
        h->x = x;
        h->y = y;
        h->place();
        person = h.get();
        setHeroEntity(h.get());
        return h.get();
    }

    // Sends the hero walking along his floor toward `tx`.
    static void walkHeroTo(GameScene* scene, float tx) {
        auto step = engine::make<RoadNode>();
        step->x = tx;
        step->y = person->y;
        scene->road.clear();
        scene->road.push(step.get());
    }

    // How often the effect was started.
    int played(const std::string& path) const {
        int n = 0;
        for (const auto& c : audio_->calls())
            if (c.op == "playEffect" && c.path == path) ++n;
        return n;
    }

    // Whether a looping effect of that path was started and not stopped.
    bool looping(const std::string& path) const {
        std::vector<unsigned> running;
        for (const auto& c : audio_->calls()) {
            if (c.op == "playEffect" && c.path == path && c.flag) running.push_back(c.id);
            if (c.op == "stopEffect" || c.op == "stopAllEffects")
                for (auto it = running.begin(); it != running.end();)
                    it = (c.op == "stopAllEffects" || *it == c.id) ? running.erase(it) : it + 1;
        }
        return !running.empty();
    }
};
