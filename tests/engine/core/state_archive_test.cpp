/*
 * Checks that StateArchive can record a graph of live objects, put it back in place and tell where
 * two records differ. World::save hands the archive a visit that starts at the root and the frame
 * number; from there the archive follows references through the objects' visitState. Loading takes
 * just the record and writes through the same visit, so a World must stay where it is while its
 * record is in use. Thing supplies many kinds of field, and Thing::alive shows which objects a
 * record keeps or lets go.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/state_archive.h"

using namespace engine;

namespace {

enum class Mood : uint8_t { Calm, Alert };

// Not a Ref: it is stored by value inside the path, so its visitState is a plain method and it
// does not count as an object of the record.
struct Step {
    int cell = 0;
    Vec2 at;
    void visitState(StateArchive& a) {
        a.field("cell", cell);
        a.field("at", at);
    }
};

struct Pod {
    int32_t a = 0;
    int32_t b = 0;
};

// Brings together the kinds of field the archive is tested with. A field left out of visitState
// would be neither restored nor compared.
struct Thing : Ref {
    static inline int alive = 0;
    Thing() { ++alive; }
    ~Thing() override { --alive; }

    void visitState(StateArchive& a) override {
        Ref::visitState(a);
        a.field("x", x);
        a.field("flag", flag);
        a.field("mood", mood);
        a.field("name", name);
        a.field("box", box);
        a.field("m", m);
        a.field("counts", counts);
        a.field("seen", seen);
        a.field("path", path);
        a.field("bits", bits);
        a.field("next", next);
        a.field("peer", peer);
        a.field("kids", kids);
        a.field("onDone", onDone);
        a.field("goal", goal);
        a.field("pod", pod);
        a.field("table", table);
    }

    float x = 0;
    bool flag = false;
    Mood mood = Mood::Calm;
    std::string name;
    Rect box;
    AffineTransform m;
    int counts[4] = {};
    bool seen[3] = {};
    std::vector<Step> path;
    std::vector<bool> bits;
    RefPtr<Thing> next;
    Thing* peer = nullptr;
    RefArray<Thing> kids;
    std::function<void()> onDone;
    std::optional<Vec2> goal;
    Pod pod;
    const char* table = nullptr; // data that never changes during play
};

struct World {
    RefPtr<Thing> root;
    int frame = 0;
    StateRecord save() {
        // Capturing this ties the record to this World: load runs the visit again and writes to
        // the same members.
        return StateArchive::save([this](StateArchive& a) {
            a.group("world", [&] {
                a.field("root", root);
                a.field("frame", frame);
            });
        });
    }
};

const char kTable[] = "table";

} // namespace

TEST(StateArchive, RestoresTheSameObjectsAndDropsLaterOnesAtTheEnd) {
    World w;
    w.root = make<Thing>();
    Thing* root = w.root.get();
    RefPtr<Thing> child = make<Thing>();
    root->kids.push(child.get());
    root->peer = child.get();
    child->peer = root; // a cycle through a raw pointer
    root->x = 1.5f;
    root->name = "cook";
    root->path = {{3, {1, 2}}, {4, {5, 6}}};
    root->bits = {true, false, true};
    root->counts[2] = 7;
    root->goal = Vec2{9, 9};
    root->table = kTable;
    int calls = 0;
    root->onDone = [&calls] { ++calls; };
    // From here kids holds the sole counted reference to the child, as peer is a raw pointer.
    child.reset();

    StateRecord s = w.save();
    // Root and child are each counted once, though the child is reached through both kids and peer
    // and points back at root.
    EXPECT_EQ(s.objectCount(), 2u);

    // Run on: change everything, drop the child, make a new one.
    Thing* oldChild = root->kids.at(0);
    root->x = -4;
    root->name = "maid";
    root->path.clear();
    root->bits.push_back(false);
    root->counts[2] = 0;
    root->goal.reset();
    root->onDone = nullptr;
    root->kids.clear();
    root->peer = nullptr;
    root->next = make<Thing>();
    w.frame = 99;
    EXPECT_EQ(Thing::alive, 3); // the record keeps the dropped child alive

    ASSERT_TRUE(StateArchive::load(s));
    EXPECT_EQ(w.root.get(), root);
    EXPECT_EQ(w.frame, 0);
    EXPECT_EQ(root->x, 1.5f);
    EXPECT_EQ(root->name, "cook");
    ASSERT_EQ(root->path.size(), 2u);
    EXPECT_EQ(root->path[1].at, Vec2(5, 6));
    EXPECT_EQ(root->bits, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(root->counts[2], 7);
    EXPECT_EQ(root->goal, Vec2(9, 9));
    EXPECT_EQ(root->table, kTable);
    ASSERT_EQ(root->kids.size(), 1u);
    EXPECT_EQ(root->kids.at(0), oldChild);
    EXPECT_EQ(root->peer, oldChild);
    EXPECT_EQ(oldChild->peer, root);
    // next was null when recorded; writing that back drops the last reference to the new object.
    EXPECT_FALSE(root->next);
    EXPECT_EQ(Thing::alive, 2); // the object made after the record is gone
    ASSERT_TRUE(root->onDone);
    root->onDone();
    EXPECT_EQ(calls, 1);

    // The record stays usable: a second restore gives the same state.
    root->x = 100;
    ASSERT_TRUE(StateArchive::load(s));
    EXPECT_EQ(root->x, 1.5f);
    EXPECT_EQ(StateArchive::firstDifference(s, w.save()), "");
}

TEST(StateArchive, DifferenceNamesTheField) {
    World w;
    w.root = make<Thing>();
    w.root->kids.push(make<Thing>().get());
    StateRecord a = w.save();
    EXPECT_EQ(StateArchive::firstDifference(a, w.save()), "");

    struct Case {
        std::function<void(Thing&)> change;
        std::string expected;
    };
    // Objects are numbered in the order the visit meets them: root is 0 and its kid 1. Enums show
    // as their number, references as # and the object's number, strings quoted and escaped.
    std::vector<Case> cases = {
        {[](Thing& t) { t.kids.at(0)->x = 120.5f; }, "objects[1] (anonymous namespace)::Thing.x: 0 != 120.5"},
        {[](Thing& t) { t.box.size.width = 2; }, "objects[0] (anonymous namespace)::Thing.box.size.width: 0 != 2"},
        {[](Thing& t) { t.path.push_back({}); }, "objects[0] (anonymous namespace)::Thing.path: size 0 != size 1"},
        {[](Thing& t) { t.mood = Mood::Alert; }, "objects[0] (anonymous namespace)::Thing.mood: 0 != 1"},
        {[](Thing& t) { t.onDone = [] {}; }, "objects[0] (anonymous namespace)::Thing.onDone: empty != set"},
        {[](Thing& t) { t.peer = t.kids.at(0); }, "objects[0] (anonymous namespace)::Thing.peer: null != #1"},
        {[](Thing& t) { t.seen[2] = true; }, "objects[0] (anonymous namespace)::Thing.seen[2]: false != true"},
        {[](Thing& t) { t.name = "a\"b"; }, "objects[0] (anonymous namespace)::Thing.name: \"\" != \"a\\\"b\""},
    };
    for (const auto& c : cases) {
        // Going back to the recorded state first keeps an earlier case's change from being
        // reported as the first difference.
        ASSERT_TRUE(StateArchive::load(a));
        c.change(*w.root);
        EXPECT_EQ(StateArchive::firstDifference(a, w.save()), c.expected);
    }
    ASSERT_TRUE(StateArchive::load(a));
    w.frame = 3;
    // frame belongs to no object, so its name starts with the group.
    EXPECT_EQ(StateArchive::firstDifference(a, w.save()), "world.frame: 0 != 3");
}

TEST(StateArchive, EquivalentObjectsAtOtherAddressesCompareEqual) {
    World w1, w2;
    w1.root = make<Thing>();
    RefPtr<Thing> spacer = make<Thing>(); // so the second tree lands elsewhere
    w2.root = make<Thing>();
    w1.root->next = make<Thing>();
    w2.root->next = make<Thing>();
    w1.root->next->x = w2.root->next->x = 3;
    // References compare by object number, so next is #1 in both records whatever its address.
    EXPECT_EQ(StateArchive::firstDifference(w1.save(), w2.save()), "");
}

namespace {
// A visit that branches on a value it does not record.
struct Branchy : Ref {
    bool extra = false;
    int v = 0;
    void visitState(StateArchive& a) override {
        if (extra) a.field("v", v);
    }
};
} // namespace

TEST(StateArchive, LoadReportsARecordThatDoesNotMatchTheVisits) {
    RefPtr<Branchy> b = make<Branchy>();
    b->extra = true;
    StateRecord s = StateArchive::save([&](StateArchive& a) { a.field("b", b); });
    b->extra = false;
    // The record holds a v which the visit now skips, since extra was not recorded and is still
    // false.
    EXPECT_FALSE(StateArchive::load(s));
}
