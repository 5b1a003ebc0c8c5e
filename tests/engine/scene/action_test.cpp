/*
 * Drives actions on live nodes through simulated frames and checks the state they leave behind. A
 * typical test adds a node to the fixture's scene, starts an action with runAction, advances time
 * with ticks, then reads the node's position, rotation, opacity or number of running actions. The
 * expected numbers rest on 60 frames a second, so a 0.5 s action ends on tick 30. Two tests also
 * count live nodes, to show when a removed node is destroyed. Tests of bad input open a log
 * capture before the faulty call, because the number of logged lines is part of what they check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/animate.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/scene/sprite.h"
#include "runtime_fixture.h"

using namespace engine;
using tovel_test::RuntimeTest;

namespace {
struct Counted : Node {
    // Shared by all instances and not reset between tests, so a test that uses it sets it to 0
    // before creating its node.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

struct State {
    Vec2 pos;
    float sx, sy, rot;
    int opacity;
};
State stateOf(const Node& n) { return {n.position(), n.scaleX(), n.scaleY(), n.rotation(), n.opacity()}; }
// Floats get a tolerance because forward and reverse steps add up rounding errors; opacity is an
// integer and has to match exactly. The text names the case, since the failing line is the same
// for all of them.
void expectSame(const State& a, const State& b, const std::string& what) {
    EXPECT_NEAR(a.pos.x, b.pos.x, 1e-3) << what;
    EXPECT_NEAR(a.pos.y, b.pos.y, 1e-3) << what;
    EXPECT_NEAR(a.sx, b.sx, 1e-4) << what;
    EXPECT_NEAR(a.sy, b.sy, 1e-4) << what;
    EXPECT_NEAR(a.rot, b.rot, 1e-3) << what;
    EXPECT_EQ(a.opacity, b.opacity) << what;
}
} // namespace

using ActionTest = RuntimeTest;

TEST_F(ActionTest, DurationCountsFramesFromTheFirstStep) {
    auto n = Node::create();
    scene->addChild(n);
    // 0.5 s is 30 frames, so the node moves one unit a frame: 15 after 15 ticks, still running
    // after 29, done on tick 30.
    n->runAction(MoveBy::create(0.5f, {30, 0}));
    ticks(15);
    EXPECT_NEAR(n->positionX(), 15, 1e-3);
    ticks(14);
    EXPECT_EQ(n->runningActionCount(), 1u);
    ticks(1);
    // Compared exactly, unlike the midpoint: the final step has to land on the target and leave no
    // rounding error behind.
    EXPECT_EQ(n->positionX(), 30);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

// Runs each action followed by its own reverse and expects the node back where it began. The
// composite cases show that reversing a container also reverses its parts.
TEST_F(ActionTest, EveryReversibleActionUndoesItself) {
    struct Case {
        const char* name;
        std::function<RefPtr<Action>()> make;
    } cases[] = {
        {"MoveBy", [] { return MoveBy::create(0.3f, {40, -25}); }},
        {"JumpBy", [] { return JumpBy::create(0.4f, {30, 10}, 50, 2); }},
        {"ScaleBy", [] { return ScaleBy::create(0.2f, 2, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(0.25f, 135); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }},
        {"Delay", [] { return Delay::create(0.1f); }},
        {"Sequence", [] { return Sequence::create({MoveBy::create(0.1f, {5, 5}), RotateBy::create(0.1f, 30)}); }},
        {"Spawn", [] { return Spawn::create({MoveBy::create(0.2f, {-8, 3}), ScaleBy::create(0.1f, 3)}); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, {7, 0}), 3); }},
    };
    for (auto& c : cases) {
        auto n = Node::create();
        // A start away from zero, so an action that reset the position instead of undoing its own
        // change would be noticed.
        n->setPosition(100, 100);
        scene->addChild(n);
        State before = stateOf(*n);
        RefPtr<Action> a = c.make();
        RefPtr<Action> r = a->reverse();
        // Stops the test here, because a null reverse would otherwise go into the sequence below.
        ASSERT_TRUE(r) << c.name;
        n->runAction(Sequence::create({a, r}));
        // Long enough for the slowest case: JumpBy takes 0.4 s each way, 0.8 s or 48 frames in
        // total.
        ticks(120);
        EXPECT_EQ(n->runningActionCount(), 0u) << c.name;
        expectSame(stateOf(*n), before, c.name);
        n->removeFromParent();
    }
}

// An absolute action knows where it ends but not where it started, so there is nothing to go back
// to. The last case shows that one such part makes a whole sequence irreversible, even beside a
// MoveBy.
TEST_F(ActionTest, AbsoluteActionsHaveNoReverse) {
    std::vector<RefPtr<Action>> cases = {
        MoveTo::create(1, {1, 1}), JumpTo::create(1, {1, 1}, 5, 1), ScaleTo::create(1, 2),
        RotateTo::create(1, 90), FadeTo::create(1, 100),
        Sequence::create({MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0})})};
    for (auto& a : cases) {
        // A new capture for each action, so a message from an earlier one cannot satisfy the
        // count.
        log::Capture cap;
        EXPECT_FALSE(a->reverse());
        EXPECT_GE(cap.count("no reverse"), 1);
    }
}

TEST_F(ActionTest, SequenceFiresInstantPartsInPlaceWithNodeAndCode) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<std::string> seen;
    // Takes the text pointer by value, as the parameter is gone when the action fires, and the
    // list by reference, so the list has to outlive the sequence.
    auto note = [&](const char* what) { return CallAction::create([&seen, what] { seen.push_back(what); }); };
    n->runAction(Sequence::create({
        note("start"),
        Delay::create(0.1f),
        note("after delay"),
        note("same frame"),
        Repeat::create(Sequence::create({Delay::create(0.05f), note("tick")}), 2),
        CallWithCode::create([&](Node* who, int code) { seen.push_back(who == n.get() ? "nd " + std::to_string(code) : "nd ?"); }, 3),
    }));
    // Instant parts take no time: "start" fires in the first step, and the sequence then waits in
    // the delay.
    ticks(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
    ticks(5); // 0.1 s reached on frame 6
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "after delay", "same frame"}));
    // Frame 9 is 0.15 s: the 0.1 s delay plus the first 0.05 s round of the repeat.
    ticks(3);
    EXPECT_EQ(seen.back(), "tick");
    // Frame 12 is 0.2 s. The second round ends there, and the call with code 3 follows in the same
    // frame because nothing after it needs time.
    ticks(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "after delay", "same frame", "tick", "tick", "nd 3"}));
    EXPECT_EQ(n->runningActionCount(), 0u);
}

// The callback removes the node whose sequence is being stepped at that moment. The rest of the
// sequence must not run, and the node must not die until the step is over.
TEST_F(ActionTest, CallbackThatRemovesItsOwnNodeEndsTheSequence) {
    Counted::alive = 0;
    int calls = 0, after = 0;
    {
        // The local reference ends with this block, so after it the test itself no longer keeps
        // the node alive and the count can drop to 0.
        auto n = make<Counted>();
        scene->addChild(n);
        n->runAction(Sequence::create({
            MoveBy::create(0.1f, {10, 0}),
            CallWithCode::create([&](Node* self, int) { ++calls; self->removeFromParent(); }, 1),
            CallAction::create([&] { ++after; }),
            MoveBy::create(0.1f, {10, 0}),
        }));
        // It lasts 1 s and is far from done when the node goes at 0.1 s, so a total of 0 shows
        // that removal dropped it too.
        n->runAction(RotateBy::create(1, 90)); // a second action of the same node
    }
    ticks(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Counted::alive, 0); // released once the step returned
    EXPECT_EQ(director().actionManager().totalCount(), 0u);
}

TEST_F(ActionTest, NodeRemovedByAnotherWhileItsSequenceRuns) {
    Counted::alive = 0;
    auto killer = Node::create();
    scene->addChild(killer);
    // A plain pointer, because a counted one would keep the victim alive and defeat the test. The
    // callback captures the variable by reference, so it can be filled in after the killer's
    // action has been created.
    Node* victim = nullptr;
    // The killer ran first, so it steps first in each frame: the victim is
    // released in the middle of the frame, before its own turn.
    killer->runAction(Sequence::create({Delay::create(0.15f), CallAction::create([&] { victim->removeFromParent(); })}));
    {
        auto v = make<Counted>();
        victim = v.get();
        scene->addChild(v);
        // The removal comes at 0.15 s, frame 9, halfway through the fade that covers frames 7 to
        // 12, so an unfinished step is what gets cut off.
        v->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.1f, {1, 0}), FadeOut::create(0.1f)})));
    }
    ticks(20);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(director().actionManager().totalCount(), 0u);

    // A node destroyed without cleanup takes its actions with it.
    {
        auto v = make<Counted>();
        scene->addChild(v);
        v->runAction(MoveBy::create(1, {1, 1}));
        // False skips the cleanup, so the move is still registered when the last reference goes at
        // the end of the block.
        v->removeFromParent(false);
    }
    EXPECT_EQ(Counted::alive, 0);
    // Gives the manager two frames with the dead node's action gone before its total is read.
    ticks(2);
    EXPECT_EQ(director().actionManager().totalCount(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTime) {
    auto n = Node::create();
    scene->addChild(n);
    // One round is 1 s: 60 ticks bring the node back to 0, and 15 more reach the middle of the
    // first move, at 5.
    n->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})})));
    ticks(60);
    EXPECT_NEAR(n->positionX(), 0, 1e-3);
    ticks(15);
    EXPECT_NEAR(n->positionX(), 5, 1e-3);
    // 6000 frames are exactly 100 rounds, so the position has to be 5 again. Time lost or gained
    // at the end of a round would add up and show here.
    ticks(60 * 100); // no drift after a hundred rounds
    EXPECT_NEAR(n->positionX(), 5, 1e-3);
    EXPECT_EQ(n->runningActionCount(), 1u);
}

TEST_F(ActionTest, BadArgumentsLogAndHaveNoEffect) {
    auto n = Node::create();
    scene->addChild(n);
    {
        log::Capture cap;
        // A negative duration is logged and becomes 0, but the action still runs: the first tick
        // applies the whole move of 10.
        auto a = MoveBy::create(-1, {10, 0});
        EXPECT_EQ(cap.count("negative"), 1);
        EXPECT_EQ(a->duration(), 0);
        n->runAction(a);
        ticks(1);
        EXPECT_EQ(n->positionX(), 10);
    }
    {
        log::Capture cap;
        // Starts the count of four logged lines: the null action, the action that is already
        // running, the null part of the sequence and the endless part of the sequence.
        EXPECT_EQ(n->runAction(static_cast<Action*>(nullptr)), nullptr);
        auto a = Delay::create(1);
        auto other = Node::create();
        scene->addChild(other);
        EXPECT_EQ(n->runAction(a), a.get());
        EXPECT_EQ(other->runAction(a), nullptr); // already running
        // Null and endless parts are left out, as nothing after an endless part could ever run.
        // Only the 0.5 s delay counts towards the duration.
        auto seq = Sequence::create({nullptr, RepeatForever::create(Delay::create(1)), Delay::create(0.5f)});
        EXPECT_EQ(seq->duration(), 0.5f);
        EXPECT_EQ(cap.lines().size(), 4u);
        EXPECT_EQ(n->runningActionCount(), 1u);
    }
}

TEST_F(ActionTest, ManagerStopsPausesAndFindsByTag) {
    auto n = Node::create();
    scene->addChild(n);
    auto move = MoveBy::create(1, {60, 0});
    auto spin = RotateBy::create(1, 60);
    // Set before the action runs; both the lookup and stopActionByTag below find the rotation by
    // it.
    spin->setTag(4);
    n->runAction(move);
    n->runAction(spin);
    ActionManager& am = director().actionManager();
    EXPECT_EQ(am.getByTag(n.get(), 4), spin.get());
    EXPECT_TRUE(am.isRunning(move.get()));
    ticks(10);
    // Pausing holds the node's actions without ending them. Both run at one unit a frame, so the
    // ten paused ticks leave the position at 10.
    n->pause();
    ticks(10);
    EXPECT_NEAR(n->positionX(), 10, 1e-3);
    n->resume();
    // The rotation stops at the 10 degrees it had reached, while the move goes on from 10 to 20.
    n->stopActionByTag(4);
    EXPECT_FALSE(am.isRunning(spin.get()));
    ticks(10);
    EXPECT_NEAR(n->positionX(), 20, 1e-3);
    EXPECT_NEAR(n->rotation(), 10, 1e-3);
    n->stopAction(move.get());
    EXPECT_EQ(n->runningActionCount(), 0u);
    // A stopped action can run again, from the node's state at that moment.
    n->runAction(move);
    // The rerun starts from 20 and covers the full 60 again, ending at 80 rather than at the old
    // target of 60.
    ticks(60);
    EXPECT_NEAR(n->positionX(), 80, 1e-3);
}

TEST_F(ActionTest, AnimateShowsFramesAndRestoresTheOriginal) {
    auto tex = make<Texture>("sheet.png", Size{64, 16});
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(make<SpriteFrame>(tex, Rect(16.0f * i, 0, 16, 16)));
    // Shares its origin with frame 0 but is 8 wide instead of 16, so the restored picture can be
    // told from the first animation frame.
    auto still = make<SpriteFrame>(tex, Rect(0, 0, 8, 8));
    // Four frames of 0.1 s played twice make 0.8 s, the 48 ticks of the loop below.
    auto anim = make<Animation>(frames, 0.1f, 2);
    anim->setRestoreOriginalFrame(true);
    auto s = Sprite::createFromFrame(still.get());
    scene->addChild(s);
    s->runAction(Animate::create(anim.get()));
    std::vector<int> shown;
    for (int f = 0; f < 48; ++f) {
        ticks(1);
        // Samples the first tick of each 6-tick frame. The frames lie 16 apart on the sheet, so
        // the left edge divided by 16 is the frame index.
        if (f % 6 == 0) shown.push_back(static_cast<int>(s->textureRect().origin.x / 16));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    EXPECT_TRUE(s->isFrameDisplayed(still.get()));

    log::Capture cap;
    auto plain = Node::create();
    scene->addChild(plain);
    // A node that is no sprite has no frame to show; the action logs this once instead of failing.
    plain->runAction(Animate::create(anim.get()));
    ticks(1);
    EXPECT_EQ(cap.count("not a sprite"), 1);
}

TEST_F(ActionTest, AnimateHonoursPerFrameDelayUnits) {
    // Frame 1 lasts three units: 0.1 s, 0.3 s, 0.1 s at 60 frames a second.
    auto tex = make<Texture>("sheet.png", Size{48, 16});
    auto anim = make<Animation>();
    anim->setDelayPerUnit(0.1f);
    for (int i = 0; i < 3; ++i) anim->addFrame(make<SpriteFrame>(tex, Rect(16.0f * i, 0, 16, 16)), i == 1 ? 3 : 1);
    auto s = Sprite::createFromFrame(anim->frames()[0].get());
    scene->addChild(s);
    s->runAction(Animate::create(anim.get()));
    std::vector<int> shown;
    for (int f = 0; f < 30; ++f) {
        ticks(1);
        // Takes the middle tick of every three, which stays clear of the frame changes. Frame 0
        // fills 6 ticks and gives two samples, frame 1 fills 18 and gives six, frame 2 gives two.
        if (f % 3 == 1) shown.push_back(static_cast<int>(s->textureRect().origin.x / 16));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 2, 2}));
    // The reverse keeps each frame's units.
    auto back = Animate::create(anim.get())->reverse();
    // One, three and one units of 0.1 s; a reverse that dropped the units would last 0.3 s.
    EXPECT_NEAR(back->duration(), 0.5f, 1e-5);
}

// Checks each action at tick 15 and at tick 30 of its 0.5 s, so both the path and the exact end
// are covered.
TEST_F(ActionTest, AbsoluteActionsReachTheirTargetState) {
    struct Case {
        const char* name;
        RefPtr<Action> action;
        std::function<void(Node&)> atHalf, atEnd;
    } cases[] = {
        {"MoveTo", MoveTo::create(0.5f, {40, 20}),
         [](Node& n) { EXPECT_NEAR(n.positionX(), 25, 1e-3); }, // from (10, 0)
         [](Node& n) { EXPECT_EQ(n.position(), (Vec2{40, 20})); }},
        {"JumpTo", JumpTo::create(0.5f, {50, 0}, 30, 1),
         [](Node& n) { EXPECT_NEAR(n.positionY(), 30, 1e-3); }, // top of the hop
         [](Node& n) { EXPECT_NEAR(n.positionY(), 0, 1e-4); EXPECT_NEAR(n.positionX(), 50, 1e-4); }},
        {"ScaleTo", ScaleTo::create(0.5f, 3, 2),
         [](Node& n) { EXPECT_NEAR(n.scaleX(), 2, 1e-4); },
         [](Node& n) { EXPECT_EQ(n.scaleX(), 3); EXPECT_EQ(n.scaleY(), 2); }},
        {"RotateTo the short way", RotateTo::create(0.5f, 10), // from 350: +20
         [](Node& n) { EXPECT_NEAR(n.rotation(), 0, 1e-3); },
         [](Node& n) { EXPECT_NEAR(n.rotation(), 10, 1e-3); }},
        {"FadeTo", FadeTo::create(0.5f, 100),
         [](Node& n) { EXPECT_EQ(n.opacity(), 178); },
         [](Node& n) { EXPECT_EQ(n.opacity(), 100); }},
    };
    for (auto& c : cases) {
        // The checks inside the lambdas carry no case name, so the trace adds it to their
        // failures.
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        n->setPosition(10, 0);
        // Lets the turn to 10 cross the full circle: the short way is +20, and halfway it stands
        // at 360, which reads as 0. The long way would pass through 180.
        n->setRotation(350);
        scene->addChild(n);
        n->runAction(c.action);
        // Half of the 30 frames. The move is at (10 + 40) / 2 = 25, and the fade from 255 to 100
        // is at 177.5, read as 178.
        ticks(15);
        c.atHalf(*n);
        ticks(15);
        c.atEnd(*n);
        n->removeFromParent();
    }
}
