/*
 * Checks how touches and back key presses travel from injected input through the director to
 * handlers, layers and menus. Some tests call the dispatcher directly, which answers at once; the
 * others queue input and need a tick before anything arrives. Handlers append to a log or a
 * counter owned by the test, and the order of the entries is what gets compared. Several cases
 * remove or destroy a handler, layer or menu from inside its own callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "runtime_fixture.h"

using namespace engine;
using tovel_test::RuntimeTest;

namespace {
// Records "<name> <event>" and claims according to `claim`.
struct Recorder : TouchHandler {
    // Borrowed from the test, so the vector must outlive the recorder.
    std::vector<std::string>* log;
    std::string name;
    // Returned from onTouchBegan: true asks for the later events of that touch, false gives them
    // up.
    bool claim;
    std::function<void()> onBegan;
    Recorder(std::vector<std::string>* l, std::string n, bool c) : log(l), name(std::move(n)), claim(c) {}
    bool onTouchBegan(Touch&) override {
        log->push_back(name + " began");
        // Runs after the entry is logged, so the log shows the call even when the hook changes the
        // list of handlers.
        if (onBegan) onBegan();
        return claim;
    }
    void onTouchMoved(Touch&) override { log->push_back(name + " moved"); }
    void onTouchEnded(Touch& t) override {
        // Only this event records a position, the x cut to a whole number, which shows that the
        // release point is passed on.
        log->push_back(name + " ended " + std::to_string(static_cast<int>(t.location.x)));
    }
    void onTouchCancelled(Touch&) override { log->push_back(name + " cancelled"); }
};

// Counts its live instances so that a test can tell the layer was really destroyed and not merely
// taken out of the tree.
struct Counted : Layer {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool onTouchBegan(Touch&) override {
        removeFromParent(); // drops the last reference from inside its own callback
        // The object may already be gone at this point, so nothing after the removal may touch a
        // member.
        return true;
    }
};

struct BackLayer : Layer {
    int* backs;
    // Switches the keypad on at construction, yet back keys reach the layer only while it is on
    // stage.
    explicit BackLayer(int* b) : backs(b) { setKeypadEnabled(true); }
    void onBackKey() override { ++*backs; }
};
} // namespace

using TouchTest = RuntimeTest;

TEST_F(TouchTest, LowerPriorityFirstAndSwallowingClaimsStopTheOffer) {
    std::vector<std::string> log;
    TouchDispatcher& d = director().touchDispatcher();
    // The touch is offered in the order early (-10), mid (0), peer (5), late (5). Early declines
    // and hears no more, mid claims but lets the offer go on, and peer claims and swallows it, so
    // late is never asked. Moved and ended then go to mid and peer in that same order.
    Recorder late(&log, "late", true), early(&log, "early", false), mid(&log, "mid", true), peer(&log, "peer", true);
    d.add(&late, 5);
    d.add(&early, -10);
    d.add(&mid, 0, false); // claims without swallowing
    d.add(&peer, 5);       // same priority as late, added later: asked first
    d.began(1, {3, 4});
    d.moved(1, {6, 4});
    d.ended(1, {9, 4});
    EXPECT_EQ(log, (std::vector<std::string>{"early began", "mid began", "peer began", "mid moved", "peer moved",
                                             "mid ended 9", "peer ended 9"}));
    log.clear();
    d.moved(1, {1, 1}); // that touch is over
    d.ended(2, {1, 1}); // never began
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, HandlersRemovedOrAddedDuringDispatchAreSafe) {
    std::vector<std::string> log;
    TouchDispatcher& d = director().touchDispatcher();
    auto a = std::make_unique<Recorder>(&log, "a", false);
    auto b = std::make_unique<Recorder>(&log, "b", true);
    Recorder c(&log, "c", true);
    d.add(a.get(), -1);
    d.add(b.get(), 0);
    // Changes the handler list while it is being walked: c would sort ahead of a, and b is next in
    // line. For this touch the log must hold a alone, and since a declines, the end of the touch
    // reaches nobody.
    a->onBegan = [&] {
        d.add(&c, -5); // too late for this touch
        b.reset();     // destroyed mid-dispatch: must not be called
    };
    d.began(1, {0, 0});
    d.ended(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a began"}));
    a->onBegan = nullptr;
    log.clear();
    // Now c is asked first at -5 and swallows the touch, so a is not offered it. Once c is
    // removed, the end of its touch must be dropped and not sent to the old pointer.
    d.began(2, {0, 0});
    d.remove(&c); // the claimer leaves before its touch ends
    d.ended(2, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"c began"}));

    // A layer that removes itself from the tree in its own callback.
    Counted::alive = 0;
    {
        // The local reference ends with the block, so the scene's is the last one and the layer
        // dies inside its own onTouchBegan.
        auto layer = make<Counted>();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
    }
    director().input().tap(1, 1);
    ticks(1);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(TouchTest, InjectedInputArrivesAtTheNextTick) {
    std::vector<std::string> log;
    Recorder r(&log, "r", true);
    director().touchDispatcher().add(&r, 0);
    int backs = 0;
    auto back = make<BackLayer>(&backs);
    // Both events are queued before one tick, which must deliver them in order and not merge or
    // lose the short touch.
    director().input().touchBegan(7, 100, 200);
    director().input().touchEnded(7, 120, 200);
    director().input().backKey();
    EXPECT_TRUE(log.empty());
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r began", "r ended 120"}));
    EXPECT_EQ(backs, 0); // not on stage
    scene->addChild(back);
    director().input().backKey();
    ticks(1);
    EXPECT_EQ(backs, 1);
    back->removeFromParent();
    director().input().backKey();
    ticks(1);
    EXPECT_EQ(backs, 1);
}

TEST_F(TouchTest, MenuActivatesTheItemUnderAnEndedTouch) {
    std::vector<int> clicked;
    auto cb = [&](MenuItem* item) { clicked.push_back(item->tag()); };
    auto item = [&](int tag, float x) {
        auto i = MenuItem::create(cb);
        i->setContentSize({40, 20});
        i->setPosition(x, 100);
        i->setTag(tag);
        return i;
    };
    // Each item is 40x20, so (210, 105) still hits item 2, being 10 and 5 away from its position,
    // while (150, 100) lies outside both.
    auto menu = Menu::create({item(1, 100), item(2, 200)});
    scene->addChild(menu);
    auto tap = [](float x, float y) {
        director().input().tap(x, y);
        ticks(1);
    };
    tap(100, 100);
    tap(210, 105);
    tap(150, 100); // between the items
    EXPECT_EQ(clicked, (std::vector<int>{1, 2}));

    // Dragged off the item before release: no click.
    director().input().touchBegan(0, 100, 100);
    director().input().touchMoved(0, 300, 300);
    director().input().touchEnded(0, 300, 300);
    ticks(1);
    static_cast<MenuItem*>(menu->getChildByTag(2))->setEnabled(false);
    tap(200, 100);
    EXPECT_EQ(clicked, (std::vector<int>{1, 2}));

    // A callback that removes the whole menu, which holds the item.
    Menu* raw = menu.get();
    static_cast<MenuItem*>(menu->getChildByTag(1))->setCallback([raw](MenuItem*) { raw->removeFromParent(); });
    menu = nullptr;
    tap(100, 100);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(TouchTest, ImageItemShowsItsSelectedPictureWhilePressed) {
    auto tex = make<Texture>("buttons.png", Size{64, 32});
    // The two pictures are the left and right halves of one 64x32 texture, and the item takes its
    // 32x32 size from them.
    auto normal = Sprite::createFromTexture(tex.get(), Rect(0, 0, 32, 32));
    auto pressed = Sprite::createFromTexture(tex.get(), Rect(32, 0, 32, 32));
    int clicks = 0;
    auto item = ImageMenuItem::createFromSprites(normal.get(), pressed.get(), nullptr, [&](MenuItem*) { ++clicks; });
    EXPECT_EQ(item->contentSize(), (Size{32, 32}));
    item->setPosition(50, 50);
    auto menu = Menu::create({item});
    menu->setTouchPriority(-1281);
    scene->addChild(menu);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // The item is centred on (50, 50) and reaches from 34 to 66 both ways, so (40, 60) is inside.
    // The press changes the picture only; the click comes with the release.
    director().input().touchBegan(0, 40, 60);
    ticks(1);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(clicks, 0);
    director().input().touchEnded(0, 40, 60);
    ticks(1);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(clicks, 1);
    menu->setVisible(false); // a hidden menu takes no touches
    director().input().tap(50, 50);
    ticks(1);
    EXPECT_EQ(clicks, 1);
}
