/*
 * Checks small building blocks of the engine: counted references and arrays of them, rectangle and
 * transform arithmetic, the random sequence, clocks, the task queue and log capture. The tests
 * build their own objects, but Counted::alive is shared by the two reference tests, so each must
 * bring it back to zero for the other. A log::Capture made before the calls lets a test count the
 * lines they log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/geometry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/ref_array.h"
#include "engine/core/task_queue.h"

using namespace engine;

namespace {
struct Counted : Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
} // namespace

TEST(Ref, LastReferenceDeletes) {
    {
        RefPtr<Counted> a = make<Counted>();
        RefPtr<Counted> b = a;
        EXPECT_EQ(a->refCount(), 2);
        a = nullptr;
        EXPECT_EQ(Counted::alive, 1);
        b = b; // self-assignment keeps it
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(RefArray, RetainsAndRefusesBadInput) {
    log::Capture cap;
    RefArray<Counted> arr;
    // The array's reference is the only one, so clear() at the end must delete the object.
    arr.push(new Counted);
    arr.push(nullptr);
    EXPECT_EQ(arr.size(), 1u);
    EXPECT_EQ(arr.at(5), nullptr);
    arr.removeAt(9);
    // The null push, the read at 5 and the removal at 9 are each refused with one line.
    EXPECT_EQ(cap.count("array:"), 3);
    arr.clear();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Rect, TouchingEdgesAndCornersIntersect) {
    struct Case { Rect a, b; bool hit; } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true},   // shared edge
        {{0, 0, 10, 10}, {10, 10, 5, 5}, true},  // shared corner
        {{0, 0, 10, 10}, {10.01f, 0, 5, 5}, false},
        {{0, 0, 10, 10}, {2, 2, 1, 1}, true},    // inside
        {{0, 0, 10, 10}, {0, -5.5f, 10, 5}, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.a.intersectsRect(c.b), c.hit);
        EXPECT_EQ(c.b.intersectsRect(c.a), c.hit);
    }
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({10, 10}));
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint({10.5f, 3}));
}

TEST(Affine, InverseUndoesTransform) {
    AffineTransform t = AffineTransform::translation(5, 7) * AffineTransform::rotation(30) *
                        AffineTransform::scaling(2, 3);
    Vec2 p = t.inverse().apply(t.apply({3, -4}));
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, -4, 1e-4);
    Vec2 r = AffineTransform::rotation(90).apply({1, 0});
    EXPECT_NEAR(r.x, 0, 1e-5); // clockwise on a y-up screen: +x turns to -y
    EXPECT_NEAR(r.y, -1, 1e-5);
}

TEST(Rand48, MatchesPosixSequence) {
    for (long seed : {0L, 1L, 12345L, 999999L, -7L}) {
        // srand48 sets the C library's shared state, from which both lrand48 and drand48 draw. The
        // doubles below therefore follow the hundred integers in one sequence, and Rand48 must
        // step its state the same way for both.
        srand48(seed);
        Rand48 r(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(r.next(), lrand48()) << "seed " << seed;
        for (int i = 0; i < 10; ++i) ASSERT_DOUBLE_EQ(r.nextDouble(), drand48());
    }
}

TEST(Clock, MillisWrapAndDifferences) {
    // 2^32 ms is about 49.7 days; a reading just before and after the wrap
    // still differs by the elapsed time.
    VirtualClock c({4294967, 200000});      // 4294967200 ms -> wraps in 32 bits
    int32_t a = c.millis32();
    // The start is 96 ms short of 2^32, so 500 ms later the 32-bit reading is 404.
    c.advance(0.5);
    int32_t b = c.millis32();
    EXPECT_EQ(millisSince(a, b), 500);
    EXPECT_EQ(static_cast<uint32_t>(a), 4294967200u);
    EXPECT_LT(static_cast<uint32_t>(b), static_cast<uint32_t>(a)); // it wrapped
    c.advance(-1.0); // negative steps are ignored
    EXPECT_EQ(c.millis32(), b);
}

TEST(Clock, VirtualClockAdvancesPerFrameAndGivesLocalDate) {
    VirtualClock c({1394183130, 0}); // 2014-03-07 09:05:30 UTC
    LocalDateTime d = c.localNow();
    EXPECT_EQ(d.year, 2014); EXPECT_EQ(d.month, 3); EXPECT_EQ(d.day, 7);
    EXPECT_EQ(d.hour, 9); EXPECT_EQ(d.minute, 5); EXPECT_EQ(d.second, 30);
    int32_t t0 = c.millis32();
    // A sixtieth of a second is about 16.67 ms; cutting each step to 16 would give 960, so the
    // clock has to carry the fraction.
    for (int i = 0; i < 60; ++i) c.advanceFrame(1.0 / 60);
    EXPECT_EQ(millisSince(t0, c.millis32()), 1000);
}

TEST(TaskQueue, OrderAcrossThreadsAndLateTasks) {
    TaskQueue q;
    std::vector<int> seen;
    std::thread t([&] { for (int i = 0; i < 100; ++i) q.post([&seen, i] { seen.push_back(i); }); });
    // Joining first means the hundred posts are complete before drain runs them here, so seen is
    // touched by one thread only.
    t.join();
    q.post([&] { q.post([&] { seen.push_back(-1); }); }); // posted during drain: next drain
    EXPECT_EQ(q.drain(), 101u);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(seen.back(), -1);
}

TEST(Log, CaptureSeesLinesFromThreads) {
    log::Capture cap;
    std::thread t([] { log::warn("tmx: bad %d", 3); });
    t.join();
    log::debug("quiet");
    EXPECT_TRUE(cap.contains("tmx: bad 3"));
    EXPECT_EQ(cap.count("quiet"), 1);
}
