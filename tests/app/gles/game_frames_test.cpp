// Level 1 as the game plays it - the map, the hero and the guards, the HUD -
// drawn by the SDL software renderer and by the GLES renderer, compared
// pixel by pixel at the start and after its solution has played a while.
#include <gtest/gtest.h>

#include <string>

#include "app/host/host_setup.h"
#include "app/host/tap_script.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "game/shell/app_entry.h"
#include "gles_test_support.h"

using namespace engine;

namespace {

TEST(GameFrames, LevelOneDrawsTheSameWithBothRenderers) {
    glestest::Renderers both(960, 640);
    ASSERT_TRUE(both.ok()) << both.error();
    host::TempDir data("tovel-game-frames");
    host::HostOptions opts;
    opts.dataDir = data.path();
    opts.level = 1;
    host::configureServices(opts, host::ClockMode::Virtual);
    // The game's labels measure themselves with the SDL renderer; the GLES
    // one measures the same (tests/engine/gles checks it).
    director().setRenderer(&both.sdl());
    ASSERT_EQ(host::launchGame(opts), host::GameStart::Level);
    host::TapScript script = host::loadTapScript(std::string(TOVEL_SOURCE_DIR) + "/assets/levels/1.taps");
    ASSERT_TRUE(script.ok());
    host::TapPlayer taps(script.events);

    // Frame numbers to compare at; the director ticks (and draws with SDL)
    // in between.
    const struct {
        uint64_t frame;
        const char* name;
    } stops[] = {{2, "level1_start"}, {150, "level1_walking"}};
    uint64_t frame = 0;
    for (const auto& stop : stops) {
        while (frame < stop.frame) {
            taps.beforeFrame(++frame, director().input());
            director().tick();
        }
        Scene* scene = director().runningScene();
        ASSERT_NE(scene, nullptr);
        auto draw = [&](Renderer& r) { scene->visit(r, AffineTransform::identity(), 1); };
        const Size window = director().windowSize();
        glestest::Pixels sdl = both.frame(both.sdl(), draw, window, director().clearColor());
        glestest::Pixels gles = both.frame(both.gles(), draw, window, director().clearColor());
        // As in the engine scenes: turned pictures and pictures at half
        // pixels may differ here and there (a fraction of a percent). Half
        // transparent pictures (the stones' shadows) blend with SDL's 8-bit
        // rounding, up to 4 steps from the GL result, the frame's alpha too.
        const glestest::Allowance allow{5, 960 * 640 / 400};
        glestest::Difference d = glestest::compare(sdl, gles, allow.tolerance);
        if (d.differing > allow.pixels) {
            std::string dir = glestest::keepPictures(stop.name, sdl, gles, allow.tolerance);
            ADD_FAILURE() << stop.name << ": " << d.differing << " pixels without a match (allowed " << allow.pixels
                          << "), the first at " << d.firstX << "," << d.firstY << "; pictures in " << dir;
        }
    }
    endApplication();
    director().reset();
    director().setRenderer(nullptr);
}

} // namespace
