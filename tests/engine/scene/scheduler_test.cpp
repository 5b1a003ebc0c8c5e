/*
 * Checks when timers and per-frame updates fire, in frames counted from the director's ticks.
 * Nodes are added to the running scene first, because a node off stage counts as paused. The tests
 * cover interval arithmetic, changes made from inside callbacks, pausing, update priority and bad
 * arguments. Callbacks record into locals of the test, so those locals must outlive the ticks that
 * run the timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "runtime_fixture.h"

using namespace engine;
using tovel_test::RuntimeTest;

namespace {
// A node that writes its name to a shared list on each update and then runs an optional hook. The
// name goes in first, so whatever the hook changes cannot alter this node's place in the list.
struct Updating : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onUpdate;
    void update(float) override {
        if (log) log->push_back(name);
        if (onUpdate) onUpdate();
    }
};

// Frames (1-based) on which a timer fired during `frames` ticks.
std::vector<int> firingFrames(Node& n, float interval, unsigned times, float delay, int frames) {
    std::vector<int> out;
    int frame = 0;
    // The callback reads frame by reference, so the variable lives outside the loop and holds the
    // number of the tick now running. A times value of 0 sets no limit.
    n.schedule("t", [&](float) { out.push_back(frame); }, interval, times, delay);
    for (frame = 1; frame <= frames; ++frame) director().tick();
    // The callback refers to locals of this function, so it must be gone before they are. This
    // also frees the key "t" for the next case.
    n.unschedule("t");
    return out;
}
} // namespace

using SchedulerTest = RuntimeTest;

TEST_F(SchedulerTest, IntervalsAreExactOnTheFrameClock) {
    auto n = Node::create();
    scene->addChild(n);
    // At 60 frames a second 0.1 s is 6 frames and 0.8 s is 48, whose second firing at 96 falls
    // outside the 60 frames run. With delay 0.1 and interval 0.25 the calls come at frame 6 and 6
    // + 15 = 21.
    struct Case {
        float interval;
        unsigned times;
        float delay;
        std::vector<int> frames;
    } cases[] = {
        {0.1f, 0, 0, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60}},
        {0.5f, 0, 0, {30, 60}},
        {0.8f, 0, 0, {48}},
        {0.0f, 3, 0, {1, 2, 3}},        // every frame, three calls
        {0.5f, 0, 1.0f, {60}},          // first call after the delay
        {0.25f, 2, 0.1f, {6, 21}},      // delay, then the interval
        {0.001f, 2, 0, {1, 2}},         // shorter than a frame: once a frame
    };
    for (auto& c : cases) EXPECT_EQ(firingFrames(*n, c.interval, c.times, c.delay, 60), c.frames) << c.interval;
    // Exact after many rounds too: frame 3000 is the 500th tenth of a second.
    auto late = firingFrames(*n, 0.1f, 0, 0, 3000);
    // Stops the test here if the count is off, since back() on an empty vector is undefined.
    // Rounding errors that added up over 3000 frames would change the count or move the last
    // firing.
    ASSERT_EQ(late.size(), 500u);
    EXPECT_EQ(late.back(), 3000);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    auto n = Node::create();
    scene->addChild(n);
    // Timer a fires at frames 6 and 12 and then drops itself; left alone it would reach five calls
    // by frame 30. Timer c would add 100, so a stray call from it cannot be mistaken for the 1
    // that d adds.
    int a = 0, b = 0, c = 0;
    n->schedule("a", [&](float) {
        if (++a == 2) n->unschedule("a");
    }, 0.1f);
    n->schedule("b", [&](float) {
        ++b;
        n->unschedule("c"); // due in the same frame, after b
        n->schedule("d", [&](float) { ++c; }, 0);
    }, 0.5f);
    n->schedule("c", [&](float) { c += 100; }, 0.5f);
    ticks(30);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0); // c was dropped, d starts next frame
    ticks(1);
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(n->isScheduled("a"));
    EXPECT_TRUE(n->isScheduled("d"));
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorCountTime) {
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule("t", [&](float) { ++calls; }, 0.5f);
    // 20 ticks before the pause and 10 after it make the 30 frames of half a second. The 100
    // paused ticks in between would be enough for three calls if they counted.
    ticks(20);
    n->pause();
    ticks(100);
    EXPECT_EQ(calls, 0);
    n->resume();
    ticks(9);
    EXPECT_EQ(calls, 0);
    ticks(1);
    EXPECT_EQ(calls, 1);

    // A node off stage is paused until it enters.
    auto off = Node::create();
    int offCalls = 0;
    off->schedule("t", [&](float) { ++offCalls; }, 0);
    ticks(5);
    EXPECT_EQ(offCalls, 0);
    scene->addChild(off);
    ticks(5);
    EXPECT_EQ(offCalls, 5);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenScheduleOrder) {
    std::vector<std::string> order;
    RefPtr<Updating> nodes[4];
    const char* names[] = {"late", "first", "zero-a", "zero-b"};
    int prio[] = {5, -3, 0, 0};
    for (int i = 0; i < 4; ++i) {
        nodes[i] = make<Updating>();
        nodes[i]->log = &order;
        nodes[i]->name = names[i];
        scene->addChild(nodes[i]);
        nodes[i]->scheduleUpdate(prio[i]);
    }
    auto extra = make<Updating>();
    extra->log = &order;
    extra->name = "extra";
    scene->addChild(extra);
    // The hook runs inside the update of "first", and extra has a lower priority, so its turn in
    // this frame has already passed and it starts with the next one. The hook clears itself to run
    // once, and does so last because that destroys the closure being run.
    nodes[1]->onUpdate = [&] { extra->scheduleUpdate(-10); nodes[1]->onUpdate = nullptr; };
    ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "zero-a", "zero-b", "late"}));
    order.clear();
    ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"extra", "first", "zero-a", "zero-b", "late"}));
    order.clear();
    nodes[2]->unscheduleUpdate();
    // The array still holds a reference, so it is the removal that ends the updates and not the
    // node's destruction.
    nodes[3]->removeFromParent(); // cleanup unschedules
    ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"extra", "first", "late"}));
}

// The inner block drops the test's own reference, which leaves the scene's as the last one. The
// callback captures a raw pointer because a counted one, stored in the node's own timer, would
// keep the node alive. With 30 ticks, a timer that survived frame 6 would be called again.
TEST_F(SchedulerTest, TimerThatRemovesItsOwnNodeIsSafe) {
    int calls = 0;
    {
        auto n = Node::create();
        scene->addChild(n);
        Node* raw = n.get();
        n->schedule("bye", [&calls, raw](float) {
            ++calls;
            raw->removeFromParent(); // releases the last reference
        }, 0.1f);
    }
    ticks(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, BadArgumentsLog) {
    auto n = Node::create();
    scene->addChild(n);
    log::Capture cap;
    // A null callback is refused and nothing is registered under the name.
    n->schedule("x", nullptr, 1);
    EXPECT_FALSE(n->isScheduled("x"));
    int calls = 0;
    // A negative interval and a negative delay are logged but the timer is still made. With the
    // null callback above that gives the three lines expected.
    n->schedule("neg", [&](float) { ++calls; }, -1, 0, -2);
    EXPECT_EQ(cap.lines().size(), 3u);
    ticks(2);
    EXPECT_EQ(calls, 2); // taken as every frame
}
