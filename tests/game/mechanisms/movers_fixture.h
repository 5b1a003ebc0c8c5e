// Set-up of the tests of the movers and hazards (trampoline, bed, cake bomb,
// dizziness mine, growing ladder) on top of the guards' (GuardTest): the
// sprite frames and animations these kinds ask for, and small makers.
//
// Maps (fixtures/<name>/1.tmx, 30 x 20 tiles of 32 px, the guards' hall):
//   yard  ground floor (top at y 32) with a one-tile wall at x 640..672, a
//         platform at x 64..384 (top y 224) and a ledge at x 480..576 (top
//         y 352); an empty ladder layer.
//   beds  the yard with five beds on the ground, with and without their map
//         properties ("isback", "emove", "attacktip", "worldid").
#pragma once

#include "game/mechanisms/e_bed.h"
#include "game/mechanisms/e_cakebomb.h"
#include "game/mechanisms/e_ladder.h"
#include "game/mechanisms/e_landmine.h"
#include "game/mechanisms/e_trampoline.h"
#include "tests/game/guards/guard_fixture.h"

class MoversTest : public GuardTest {
protected:
    void SetUp() override {
        GuardTest::SetUp();
        addFrame("trampoline.png", 64, 28);
        addFrame("dizzinesstool0.png", 40, 24);
        for (int n = 1; n <= 6; ++n) addFrame(("cliff" + std::to_string(n) + ".png").c_str(), 112, 56 + n);
        addAnimation("roletrampolinee", 2);
        addAnimation("rolehide", 2);
        addAnimation("cakebomb", 2);
        addAnimation("dizzinesstool", 2);
    }

    GameScene* yard() { return load("yard", 1); }

    // A kind made as the loader makes it, standing at (x, y).
    template <class T>
    T* make(GameScene* scene, float x, float y) {
        auto e = engine::make<T>(scene);
        e->x = x;
        e->y = y;
        e->place();
        return e.get();
    }

    static bool listed(const engine::RefArray<Origin>& list, const Origin* e) {
        for (const auto& o : list)
            if (o.get() == e) return true;
        return false;
    }

    // How often a statement was handed to the write path.
    static long written(const std::string& sql) {
        auto all = statements();
        return std::count(all.begin(), all.end(), sql);
    }
};
