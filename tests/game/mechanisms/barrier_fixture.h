// Set-up of the plate, gate, box and rift tests on top of the guards' one:
// the pictures and frames these kinds take their sizes from, their breaking
// animations, and helpers that build them where a test wants them.
//
// Maps (fixtures/<name>/1.tmx, 30 x 20 tiles of 32 px):
//   yard    ground (top y 32), a one-tile platform at x 64..384 (top y 224,
//           bottom y 192), a ledge at x 480..576 (top y 352) and a one-tile
//           wall at x 640..672 on the ground.
//   kinds   the yard with one object of each of these kinds and their
//           order properties.
#pragma once

#include <string>

#include "engine/assets/texture_cache.h"
#include "game/mechanisms/e_gate.h"
#include "game/mechanisms/e_rift.h"
#include "game/mechanisms/e_tread.h"
#include "game/mechanisms/e_wall_rift.h"
#include "game/mechanisms/e_wall_tread.h"
#include "game/mechanisms/e_wood_box.h"
#include "tests/game/guards/guard_fixture.h"

constexpr float kPlatformTop = 224;  // the yard's platform, x 64..384
constexpr float kPlatformBottom = 192;

class BarrierTest : public GuardTest {
protected:
    void SetUp() override {
        GuardTest::SetUp();
        for (const char* name : {"onetread.png", "twotread.png", "threetread.png"}) addPicture(name, 64, 14);
        for (const char* name : {"onegate.png", "twogate.png", "threegate.png"}) addPicture(name, 32, 96);
        addPicture("woodbox.png", 48, 48);
        addPicture("rift.png", 128, 40);
        addFrame("walltread.png", 16, 44);
        addFrame("wallgate.png", 32, 96);
        addFrame("wallrift.png", 32, 96);
        addAnimation("riftdied", 2);
        addAnimation("wallriftdied", 2);
    }

    void TearDown() override {
        GuardTest::TearDown();
        engine::textures().clear();
    }

    static void addPicture(const char* name, float w, float h) {
        engine::textures().add(name, engine::make<engine::Texture>(std::string("test/") + name, engine::Size(w, h)));
    }

    GameScene* yard() { return load("yard", 1); }

    // A kind built as the loader builds it: placed at (x, y), and in the
    // barrier list when `barrier`. The reference outlives its removal.
    template <class T>
    engine::RefPtr<T> make(GameScene* scene, float px, float py, bool barrier = true) {
        auto e = engine::make<T>(scene);
        e->x = px;
        e->y = py;
        e->place();
        if (barrier) scene->barriers.push(e.get());
        return e;
    }

    static bool inObjects(Origin* e) {
        for (const auto& o : objects)
            if (o.get() == e) return true;
        return false;
    }
};
