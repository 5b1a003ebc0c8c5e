/*
 * Checks how the director runs a frame, changes scenes and stops. The scenes and layers write what
 * happens to them into shared lists, and the tests compare whole lists, so a missing call fails
 * just like a wrong order. replaceScene only makes a request that the next tick carries out, so
 * the tests tick before they read the result. Tests of scene changes reset the director first and
 * run their own scenes instead of the fixture's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/layer.h"
#include "runtime_fixture.h"

using namespace engine;
using tovel_test::RuntimeTest;

namespace {
// A scene that writes its lifecycle calls into a shared list.
struct LoggingScene : Scene {
    // Not owned; it points at the fixture's list, which several scenes share so that their calls
    // appear in one order.
    std::vector<std::string>* out;
    std::string name;
    LoggingScene(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
    // Writes its line before calling the base, so a scene's own entry comes ahead of anything the
    // base call sets off. The other three do the same.
    void onEnter() override { out->push_back(name + " enter"); Scene::onEnter(); }
    void onEntryTransitionFinished() override { out->push_back(name + " finish"); Scene::onEntryTransitionFinished(); }
    void onExitTransitionStarted() override { out->push_back(name + " leaving"); Scene::onExitTransitionStarted(); }
    void onExit() override { out->push_back(name + " exit"); Scene::onExit(); }
};

struct Tapper : Layer {
    int* taps;
    explicit Tapper(int* t) : taps(t) { setTouchEnabled(true); }
    // Returning true claims the touch.
    bool onTouchBegan(Touch&) override { ++*taps; return true; }
};

class DirectorTest : public RuntimeTest {
protected:
    std::vector<std::string> calls;
    // Hides the fixture's scene member of the same name, so the tests write RuntimeTest::scene
    // when they mean the running scene.
    RefPtr<LoggingScene> scene(const char* name) { return make<LoggingScene>(&calls, name); }
};
} // namespace

TEST_F(DirectorTest, TickRunsTheFrameInOrder) {
    auto clock = std::make_shared<VirtualClock>(TimeOfDay{1000, 0});
    setClock(clock);
    std::vector<std::string> order;
    struct Probe : Layer {
        std::vector<std::string>* order;
        bool onTouchBegan(Touch&) override { order->push_back("input"); return true; }
        // Turns the step into a whole number for the list: 1/60 s times 600 is 10, and the added
        // half rounds instead of cutting off.
        void update(float dt) override { order->push_back("update " + std::to_string(static_cast<int>(dt * 600 + 0.5f))); }
    };
    auto probe = make<Probe>();
    probe->order = &order;
    probe->setTouchEnabled(true);
    RuntimeTest::scene->addChild(probe);
    // The update, the action, the task and the tap are set up in a different order from the one
    // expected, so the list shows the order of the tick and not that of registration.
    probe->scheduleUpdate();
    probe->runAction(CallAction::create([&] { order.push_back("action"); }));
    mainQueue().post([&] { order.push_back("task"); });
    director().input().tap(5, 5);
    int32_t before = clock->millis32();
    director().tick();
    // Takes the virtual clock out before the checks, so it does not stay installed for later
    // tests; the local pointer still allows it to be read.
    setClock(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"task", "input", "action", "update 10"}));
    EXPECT_EQ(millisSince(before, clock->millis32()), 16); // 1/60 s on the engine clock
    EXPECT_EQ(renderer.counts().frames, 1u);
    EXPECT_EQ(director().frameCount(), 1u);
}

TEST_F(DirectorTest, FadeTransitionDeliversLifecycleInOrder) {
    director().reset();
    director().setRenderer(&renderer);
    auto a = scene("A"), b = scene("B");
    director().runWithScene(a);
    EXPECT_EQ(calls, (std::vector<std::string>{"A enter", "A finish"}));
    calls.clear();
    int taps = 0;
    // Counts the touches that reach B, during the transition and after it.
    b->addChild(make<Tapper>(&taps));

    director().replaceScene(FadeTransition::create(0.7f, b));
    EXPECT_EQ(director().runningScene(), a.get()); // applied at the next tick
    ticks(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A leaving", "B enter"}));
    director().input().tap(10, 10); // ignored during the transition
    // Starts at 1 for the tick above. The limit of 200 ends the loop if the transition never
    // finishes.
    int frames = 1;
    while (director().runningScene() != b.get() && frames < 200) {
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(frames, 43); // 42 frames of 0.7 s after the one that started it
    EXPECT_EQ(calls, (std::vector<std::string>{"A leaving", "B enter", "A exit", "B finish"}));
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // The same tap as before now arrives, so the earlier count of 0 was due to the transition and
    // not to a layer that gets no touches.
    director().input().tap(10, 10);
    ticks(1);
    EXPECT_EQ(taps, 1);
}

TEST_F(DirectorTest, TransitionReplacedMidwayExitsBothScenes) {
    director().reset();
    auto a = scene("A"), b = scene("B"), c = scene("C");
    director().runWithScene(a);
    director().replaceScene(FadeTransition::create(0.7f, b));
    // 10 of the 42 frames: both scenes are running, and A has already been told that it is
    // leaving.
    ticks(10);
    calls.clear();
    director().replaceScene(c);
    ticks(1);
    // A gets only its exit, as it heard "leaving" when the transition began. B entered but never
    // finished entering, and still gets both calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"A exit", "B leaving", "B exit", "C enter", "C finish"}));
    calls.clear();
    ticks(100); // the old transition must never complete
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(director().runningScene(), c.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    // Touches are ignored during a transition, so one that is cut short has to turn them on again.
    EXPECT_TRUE(director().touchDispatcher().isEnabled());

    // A transition replaced by another transition: the new one fades from colour.
    director().replaceScene(FadeTransition::create(0.5f, a));
    ticks(5);
    director().replaceScene(FadeTransition::create(0.5f, b));
    ticks(100);
    EXPECT_EQ(director().runningScene(), b.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(c->isRunning());
}

TEST_F(DirectorTest, StoppedAnimationDoesNoWork) {
    auto n = Node::create();
    RuntimeTest::scene->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    ticks(10);
    director().stopAnimation();
    ticks(10);
    // Still 10, one unit for each frame before the stop. After the restart it reaches 20, not 30:
    // the stopped ticks are not caught up.
    EXPECT_NEAR(n->positionX(), 10, 1e-3);
    EXPECT_EQ(director().frameCount(), 10u);
    director().startAnimation();
    ticks(10);
    EXPECT_NEAR(n->positionX(), 20, 1e-3);
}

TEST_F(DirectorTest, FramesUndrawnRunTheSameAndDrawNothing) {
    // Hides the fixture's renderer, so the recorded calls are those of this test.
    tovel_test::RecordingRenderer renderer;
    director().setRenderer(&renderer);
    auto sprite = ColorLayer::create({255, 0, 0, 255}, 10, 10);
    RuntimeTest::scene->addChild(sprite);
    sprite->runAction(MoveBy::create(1, {60, 0}));
    ticks(1);
    // Shows that the layer does draw; without this, the empty list later would prove nothing.
    ASSERT_FALSE(renderer.ops.empty());
    renderer.ops.clear();
    director().setDrawsFrames(false);
    ticks(10);
    EXPECT_TRUE(renderer.ops.empty()) << "nothing drawn";
    EXPECT_NEAR(sprite->positionX(), 11, 1e-3) << "the frames ran";
    EXPECT_EQ(director().frameCount(), 11u);
    director().reset();
    EXPECT_TRUE(director().drawsFrames()) << "a reset draws again";
}

TEST_F(DirectorTest, BadArgumentsLogAndChangeNothing) {
    log::Capture cap;
    director().replaceScene(static_cast<Scene*>(nullptr));
    director().replaceScene(RuntimeTest::scene);
    director().setFrameInterval(0);
    director().setWindowSize({0, 100});
    EXPECT_FALSE(FadeTransition::create(0.7f, static_cast<Scene*>(nullptr)));
    // One line for each faulty call: no scene, the scene that is already running, a zero interval,
    // a window of zero width and a transition without a target.
    EXPECT_EQ(cap.lines().size(), 5u);
    // A scene change waits for the next tick, so one accepted by mistake would only show after it.
    ticks(1);
    EXPECT_EQ(director().runningScene(), RuntimeTest::scene.get());
    EXPECT_DOUBLE_EQ(director().frameInterval(), 1.0 / 60.0);
    EXPECT_EQ(director().windowSize(), (Size{960, 640}));
}
