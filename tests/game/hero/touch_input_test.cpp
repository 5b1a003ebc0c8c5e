// The level scene's touches and the back key: the window point scaled into
// the map, the tap burst, the hero's centre sent to the tap, the message for
// an unreachable place, the enemy a selected tool is aimed at.
#include "engine/core/log.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "game/level/tool_node.h"
#include "game/level/touch_input.h"
#include "game/overlays/overlay_report.h"
#include "tests/game/hero/hero_fixture.h"

namespace {

// Most tests call the touch handler directly and read its result; the last two go through the
// director's input and need frames to run.
class TouchInputTest : public HeroTest {
protected:
    // Takes window coordinates. All three locations are equal, so the touch is a tap with no
    // movement.
    static LevelTouch tapAt(GameScene* g, float wx, float wy) {
        engine::Touch t;
        t.location = t.previousLocation = t.startLocation = {wx, wy};
        return handleLevelTouch(*g, t);
    }
    // Finds the label by its text among the scene's direct children; nullptr means that no message
    // is showing.
    static engine::Label* message(GameScene* g) {
        for (const auto& c : g->children())
            if (auto* l = dynamic_cast<engine::Label*>(c.get()); l && l->string() == sGlobal::tip10) return l;
        return nullptr;
    }
};

TEST_F(TouchInputTest, AWindowPointIsScaledIntoTheMap) {
    sGlobal::screenx = 1920; // twice as wide as the map
    GameScene* g = loadMap(edgeMap(), {{"hero", 300, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    putHero(300, 33);
    EXPECT_EQ(tapAt(g, 200, 50), LevelTouch::PathFound);
    EXPECT_EQ(g->touchparticle->position(), engine::Vec2(100, 50)) << "window x 200 is map x 100";
    ASSERT_FALSE(g->road.empty());
    const RoadNode* last = g->road[g->road.size() - 1];
    // Half his width of 40 is added to get his centre. The search accepts a node less than one
    // step of 4 from the target, hence the tolerance.
    EXPECT_LT(std::abs(last->x + 20 - 100), 4) << "his centre goes to the tap";
    EXPECT_EQ(last->y, 33);
}

TEST_F(TouchInputTest, AnUnreachablePlaceShowsTheMessageAndKeepsThePath) {
    sGlobal::tip10 = "cannot get there";
    GameScene* g = loadMap(edgeMap(), {{"hero", 300, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    putHero(300, 33);
    ASSERT_EQ(tapAt(g, 600, 50), LevelTouch::PathFound);
    // No frame runs between the two taps, so the hero cannot use up steps, and a changed size or
    // first node could only come from the second tap.
    size_t steps = g->road.size();
    const RoadNode* first = g->road[0];
    EXPECT_EQ(tapAt(g, 400, 20), LevelTouch::Unreachable) << "inside the ground";
    EXPECT_EQ(g->road.size(), steps);
    EXPECT_EQ(g->road[0], first);
    engine::Label* m = message(g);
    ASSERT_NE(m, nullptr);
    // This is the middle of the 960 x 640 map.
    EXPECT_EQ(m->position(), engine::Vec2(480, 320));
    EXPECT_EQ(m->zOrder(), 100);
    frames(60);
    EXPECT_EQ(m->position(), engine::Vec2(480, 320)) << "a second's wait";
    frames(61);
    // The label is looked up again instead of read through m, since its removal may have destroyed
    // it.
    EXPECT_EQ(message(g), nullptr) << "risen, faded and removed";
}

TEST_F(TouchInputTest, ASelectedToolIsAimedAtTheTappedEnemy) {
    GameScene* g = loadMap(edgeMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    putHero(100, 33);
    auto cook = entity(g, kCook, 400, 33), butcher = entity(g, kButcher, 410, 33), key = entity(g, kKey, 600, 33);
    auto tool = engine::make<ToolNode>();
    tool->toolid = 1;

    tapAt(g, 420, 50);
    EXPECT_EQ(ttarget, nullptr) << "no tool selected: no target";
    g->selectedtool = tool.get();
    // The cook starts at 400 and the butcher at 410, so 405 can hit only the cook, while 420 lies
    // where they overlap.
    tapAt(g, 405, 50);
    EXPECT_EQ(ttarget, cook.get());
    tapAt(g, 420, 50);
    EXPECT_EQ(ttarget, butcher.get()) << "where two overlap, the later in the list";
    // The butcher is still the target from the tap before, so this shows that hitting a non-enemy
    // clears it.
    tapAt(g, 610, 50);
    EXPECT_EQ(ttarget, nullptr) << "not an enemy";
    tapAt(g, 300, 50);
    EXPECT_EQ(ttarget, nullptr) << "empty ground clears it";
    // The selection is undone while the local tool is still alive.
    g->selectedtool = nullptr;
}

TEST_F(TouchInputTest, WithoutAHeroTheTouchIsStillClaimed) {
    GameScene* g = loadMap(edgeMap(), {});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(person, nullptr);
    // With no hero object on the map no path can be asked for, yet the burst must still be placed.
    EXPECT_EQ(tapAt(g, 300, 200), LevelTouch::NoHero);
    EXPECT_EQ(g->touchparticle->position(), engine::Vec2(300, 200)) << "the burst marks the tap";
    engine::Touch t;
    t.location = {300, 200};
    EXPECT_TRUE(g->onTouchBegan(t));
}

TEST_F(TouchInputTest, TapsReachTheSceneThroughTheDirector) {
    GameScene* g = loadMap(edgeMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    putHero(100, 33);
    engine::director().input().tap(300, 50);
    frames(1);
    // One frame is enough to deliver the tap and find the path, and is checked before he has
    // walked it off.
    ASSERT_FALSE(g->road.empty());
    frames(30);
    // Over 50 pixels from his start at 100, so he is following the path and not just taking a
    // first step.
    EXPECT_GT(person->x, 150) << "he walks";
}

// Without the activity's dialog (no Java VM: the desktop and headless
// hosts) the pause overlay stands in for it and the level stops.
TEST_F(TouchInputTest, TheBackKeyAsksTheActivityElseThePauseOpens) {
    GameScene* g = loadMap(edgeMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    frames(1);
    // The capture has to exist before the key is pressed, or the request for the dialog would go
    // unrecorded.
    engine::log::Capture log;
    engine::director().input().backKey();
    frames(1);
    // Read after the frame that handles the key, so the ten frames that follow must add nothing to
    // the level's time.
    float before = g->elapsed;
    frames(10);
    EXPECT_TRUE(log.contains("showDlg")) << "the activity's dialog is asked for";
    EXPECT_EQ(showingOverlay().which, "pause");
    EXPECT_FLOAT_EQ(g->elapsed, before) << "the level stopped";
}

} // namespace
