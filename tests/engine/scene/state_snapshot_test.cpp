// Snapshots of the engine's running state: a small tree with sequences,
// repeat-forevers, timers and random draws is recorded, run on, restored and
// run on again, and must end as the first run on did.
#include <gtest/gtest.h>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "tests/engine/scene/runtime_fixture.h"

using namespace engine;

namespace {

class StateSnapshotTest : public tovel_test::RuntimeTest {
protected:
    // What the callbacks change, so a lost or doubled call shows.
    int calls = 0;
    long draws = 0;

    StateRecord save() {
        return StateArchive::save([this](StateArchive& a) {
            a.group("director", [&] { director().visitState(a); });
            a.group("random", [&] { engine::random().visitState(a); });
            Node::visitClassState(a);
            a.field("calls", calls);
            a.field("draws", draws);
        });
    }

    void build() {
        engine::random().seed(7);
        RefPtr<Node> mover = Node::create();
        mover->setName("mover");
        scene->addChild(mover);
        mover->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {40, 0}), CallAction::create([this] { ++calls; }), MoveBy::create(0.25f, {-40, 10})})));
        RefPtr<Sprite> blinker = Sprite::create();
        mover->addChild(blinker);
        blinker->runAction(Repeat::create(Sequence::create({FadeOut::create(0.3f), FadeIn::create(0.3f)}), 5));
        blinker->runAction(Spawn::create({ScaleTo::create(1.0f, 2.0f), RotateBy::create(0.7f, 90)}));
        // A timer that draws random numbers and, now and then, adds or removes a node.
        scene->schedule("spawner", [this](float) {
            draws += engine::random().next() % 100;
            if (engine::random().next() % 3 == 0) {
                RefPtr<Node> n = Node::create();
                n->setTag(static_cast<int>(draws % 50));
                scene->addChild(n, static_cast<int>(draws % 5));
                n->runAction(Sequence::create({Delay::create(0.2f), CallAction::create([n] { n->removeFromParent(); })}));
            }
        }, 0.1f, 0, 0.05f);
    }
};

TEST_F(StateSnapshotTest, RestoredRunEndsAsTheFirst) {
    build();
    ticks(37);
    StateRecord at = save();
    Node* mover = scene->getChildByName("mover");
    ASSERT_NE(mover, nullptr);
    size_t children = scene->childCount();

    ticks(100);
    StateRecord first = save();
    EXPECT_NE(StateArchive::firstDifference(at, first), "");
    ASSERT_GT(calls, 0);

    ASSERT_TRUE(StateArchive::load(at));
    EXPECT_EQ(scene->getChildByName("mover"), mover) << "the same objects are put back";
    EXPECT_EQ(scene->childCount(), children);
    EXPECT_EQ(StateArchive::firstDifference(at, save()), "");
    ticks(100);
    EXPECT_EQ(StateArchive::firstDifference(first, save()), "");

    // Twice from the same record.
    ASSERT_TRUE(StateArchive::load(at));
    ticks(100);
    EXPECT_EQ(StateArchive::firstDifference(first, save()), "");
}

TEST_F(StateSnapshotTest, TheComparisonNamesTheChangedField) {
    build();
    ticks(37);
    StateRecord at = save();
    ticks(50);
    StateRecord first = save();

    struct Case {
        std::function<void(Scene&)> change;
        std::string named;
    } cases[] = {
        {[](Scene& s) { s.getChildByName("mover")->setPositionX(-3); }, "engine::Node.position.x: "},
        {[](Scene&) { engine::random().next(); }, "random.state: "},
        {[](Scene& s) { s.unschedule("spawner"); }, "director.scheduler."},
        {[](Scene& s) { s.getChildByName("mover")->stopAllActions(); }, "director.actions.entries"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StateArchive::load(at));
        ticks(50);
        c.change(*scene);
        std::string d = StateArchive::firstDifference(first, save());
        EXPECT_NE(d.find(c.named), std::string::npos) << d;
    }
}

// A node deleted with its actions and timers still registered leaves entries
// naming it until the next update; a snapshot taken before that update must
// not reach the deleted node through them.
TEST_F(StateSnapshotTest, EntriesOfADeletedNodeAreNotRecorded) {
    build();
    ticks(5);
    {
        RefPtr<Node> doomed = Node::create();
        scene->addChild(doomed);
        doomed->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        doomed->schedule("tick", [](float) {}, 0.1f);
        ticks(2);
        doomed->removeFromParent(false); // actions and timers stay registered
    } // deleted here
    StateRecord s = save();

    for (const std::string& line : StateArchive::dump(s)) {
        EXPECT_EQ(line.find("dead = true"), std::string::npos) << line;
        EXPECT_EQ(line.find("removed = true"), std::string::npos) << line;
    }
    ticks(10);
    ASSERT_TRUE(StateArchive::load(s));
    EXPECT_EQ(StateArchive::firstDifference(s, save()), "");
}

} // namespace
