/*
 * Checks how scene nodes order their children, pass opacity down, convert between coordinate
 * spaces, refuse bad arguments, keep or drop actions on removal, and print as text. Tests that
 * draw or animate put nodes into the fixture's running scene and step the director with ticks,
 * then read the renderer's ops or the node itself. The ops hold the last frame alone, so a tick
 * must come between a change and the check of what was drawn. The marker helper gives a layer its
 * id as red value, which makes draw order readable as "poly r=<id>".
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/interval_actions.h"
#include "engine/backend/headless/node_dump.h"
#include "engine/core/log.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/node.h"
#include "runtime_fixture.h"

using namespace engine;
using tovel_test::RuntimeTest;

namespace {
RefPtr<ColorLayer> marker(uint8_t id) { return ColorLayer::create({id, 0, 0, 255}, 10, 10); }

// Reads the children in stored order, so a test can compare that order with a plain list of tags.
std::vector<int> tags(const Node& n) {
    std::vector<int> out;
    for (auto& c : n.children()) out.push_back(c->tag());
    return out;
}
} // namespace

using NodeTest = RuntimeTest;

TEST_F(NodeTest, ZOrderTiesKeepArrivalOrderAndReorderMovesBehind) {
    auto parent = Node::create();
    // Tags are the loop index, so tags 1 and 3 have z 0 and tags 0 and 2 have z 1. Sorting by z
    // and keeping ties in order of adding gives 1, 3, 0, 2.
    int z[] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) parent->addChild(Node::create(), z[i], i);
    EXPECT_EQ(tags(*parent), (std::vector<int>{1, 3, 0, 2}));
    parent->reorderChild(parent->getChildByTag(1), 0); // same z, new arrival: behind 3
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 1, 0, 2}));
    parent->getChildByTag(2)->setZOrder(-5);
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 3, 1, 0}));
}

// Children with z below 0 come before the parent's own polygon and those at 0 or above after it.
// Layers 1 and 4 tie at -1 and keep the order they were added in, although 2 and 3 were added
// between them.
TEST_F(NodeTest, NegativeZDrawsBeforeParentInArrivalOrder) {
    auto parent = marker(10);
    parent->addChild(marker(1), -1);
    parent->addChild(marker(2), 0);
    parent->addChild(marker(3), 1);
    parent->addChild(marker(4), -1);
    scene->addChild(parent);
    ticks(1);
    EXPECT_EQ(renderer.ops, (std::vector<std::string>{"poly r=1 a=255", "poly r=4 a=255", "poly r=10 a=255",
                                                      "poly r=2 a=255", "poly r=3 a=255"}));
}

TEST_F(NodeTest, OpacityCascadesToDescendants) {
    auto a = marker(1), b = marker(2), c = marker(3);
    a->setOpacity(128);
    b->setOpacity(128);
    a->addChild(b);
    b->addChild(c);
    scene->addChild(a);
    // Each level multiplies by its own opacity: 128 * 128 / 255 is about 64, and c adds its own
    // 255, which leaves 64. This is read before any tick, so the value must not depend on drawing.
    EXPECT_EQ(c->displayedOpacity(), 64);
    ticks(1);
    EXPECT_EQ(renderer.ops, (std::vector<std::string>{"poly r=1 a=128", "poly r=2 a=64", "poly r=3 a=64"}));
    a->setOpacity(0); // a fully transparent parent hides the subtree
    ticks(1);
    EXPECT_TRUE(renderer.ops.empty());
    a->setOpacity(400); // clamped
    EXPECT_EQ(a->opacity(), 255);
}

TEST_F(NodeTest, WorldAndNodeSpaceConversions) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setRotation(90); // clockwise: +x turns to -y
    auto child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);

    // The child's origin (10, 0) is scaled to (20, 0), turned clockwise to (0, -20), then moved by
    // the parent's position (100, 50), which gives (100, 30).
    Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 30, 1e-4);
    // Going to node space and back must return the starting point, so the two conversions have to
    // stay inverses under scale and rotation.
    Vec2 back = child->convertToNodeSpace({123, -45});
    Vec2 again = child->convertToWorldSpace(back);
    EXPECT_NEAR(again.x, 123, 1e-3);
    EXPECT_NEAR(again.y, -45, 1e-3);

    // The bounding box is in the parent's space and axis-aligned around the
    // rotated content box.
    auto box = Node::create();
    // A 40x20 box centred on (100, 100) covers 20x40 after a quarter turn, so it runs from 90 to
    // 110 in x and from 80 to 120 in y.
    box->setContentSize({40, 20});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(100, 100);
    box->setRotation(90);
    Rect bb = box->boundingBox();
    EXPECT_NEAR(bb.minX(), 90, 1e-4);
    EXPECT_NEAR(bb.minY(), 80, 1e-4);
    EXPECT_NEAR(bb.size.width, 20, 1e-4);
    EXPECT_NEAR(bb.size.height, 40, 1e-4);
}

// The cases share one tree: parent holds child, other holds stranger. Since no case may change it,
// they need no rebuilding between calls, and a case that did change it would also upset those
// after it.
TEST_F(NodeTest, BadTreeArgumentsLogAndChangeNothing) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child, 0, 7);
    auto stranger = Node::create();
    auto other = Node::create();
    other->addChild(stranger);

    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"null child", [&] { parent->addChild(static_cast<Node*>(nullptr)); }},
        {"child with a parent", [&] { parent->addChild(stranger, 3); }},
        {"own ancestor", [&] { child->addChild(parent); }},
        {"itself", [&] { parent->addChild(parent); }},
        {"remove non-child", [&] { parent->removeChild(stranger.get()); }},
        {"remove null", [&] { parent->removeChild(nullptr); }},
        {"remove missing tag", [&] { parent->removeChildByTag(99); }},
        {"index out of range", [&] { EXPECT_EQ(parent->childAt(5), nullptr); }},
        {"reorder non-child", [&] { parent->reorderChild(stranger.get(), 2); }},
    };
    for (auto& c : cases) {
        // A new capture for each case makes the line count belong to that one call.
        log::Capture cap;
        c.call();
        EXPECT_EQ(cap.lines().size(), 1u) << c.what;
        EXPECT_EQ(parent->childCount(), 1u) << c.what;
        EXPECT_EQ(parent->childAt(0), child.get()) << c.what;
        EXPECT_EQ(stranger->parent(), other.get()) << c.what;
        EXPECT_EQ(parent->parent(), nullptr) << c.what;
    }
}

// Removal with false keeps the action but stops its clock; removal with true drops it. The first
// move covers 60 units in 60 ticks, so it stands at 30 when the node leaves, stays there for 30
// ticks off stage, and reaches 60 after 30 more on stage.
TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsPausedUntilReadded) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    ticks(30);
    n->removeFromParent(false);
    EXPECT_FALSE(n->isRunning());
    ticks(30); // paused while off stage
    EXPECT_NEAR(n->positionX(), 30, 1e-3);
    scene->addChild(n);
    ticks(30);
    EXPECT_NEAR(n->positionX(), 60, 1e-3);

    // Had this second move survived the cleanup, the 60 ticks below would carry the node on to
    // 120.
    n->runAction(MoveBy::create(1, {60, 0}));
    n->removeFromParent(true);
    EXPECT_EQ(n->runningActionCount(), 0u);
    scene->addChild(n);
    ticks(60);
    EXPECT_NEAR(n->positionX(), 60, 1e-3);
}

// The child with z -1 is listed before the one with z 2 though it was added later, and children
// are indented by two spaces under their parent. Tag, scale, rotation and the hidden mark show up
// only on the nodes where the test set them.
TEST_F(NodeTest, DumpShowsOneLinePerNodeInDrawOrder) {
    auto layer = ColorLayer::create({0, 0, 255, 128}, 100, 50);
    layer->setName("bg");
    auto a = Node::create();
    a->setPosition(10.5f, 20);
    a->setVisible(false);
    layer->addChild(a, 2, 5);
    auto b = Node::create();
    b->setScale(2);
    b->setRotation(90);
    layer->addChild(b, -1);
    EXPECT_EQ(dumpNodeTree(layer.get()),
              "ColorLayer \"bg\" pos=(0,0) size=100x50 z=0 opacity=128 color=0,0,255,128\n"
              "  Node pos=(0,0) size=0x0 z=-1 opacity=255 scale=2 rot=90\n"
              "  Node tag=5 pos=(10.5,20) size=0x0 z=2 opacity=255 hidden\n");
}
