// Percent widgets, the page view and layout animations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/loading_bar.h"
#include "engine/gui/page_view.h"
#include "engine/gui/slider.h"
#include "gui_test_support.h"

using namespace engine;

namespace {

class WidgetsTest : public guitest::GuiTest {};

TEST_F(WidgetsTest, PercentsAreClamped) {
    auto bar = LoadingBar::create("pictures/bar.png", 250);
    EXPECT_FLOAT_EQ(bar->percent(), 100);
    struct {
        float in, out;
    } bars[] = {{-5, 0}, {150, 100}, {42.5f, 42.5f}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0}, {100, 100}};
    for (auto c : bars) {
        bar->setPercent(c.in);
        EXPECT_FLOAT_EQ(bar->percent(), c.out) << c.in;
    }
    auto slider = Slider::create("pictures/track.png", "pictures/track.png", "pictures/thumb.png");
    struct {
        int in, out;
    } sliders[] = {{-1, 0}, {101, 100}, {50, 50}, {0, 0}, {100, 100}};
    for (auto c : sliders) {
        slider->setPercent(c.in);
        EXPECT_EQ(slider->percent(), c.out) << c.in;
    }
}

// The bar draws only its part of the picture: the matching part of the
// texture onto the matching part of its box, also for a rotated frame.
TEST_F(WidgetsTest, LoadingBarDrawsItsShare) {
    guitest::QuadRecorder rec;
    director().setRenderer(&rec);
    auto tex = textures().get("pictures/bar.png");
    ASSERT_TRUE(tex);
    // Stored turned 90 degrees in the sheet: shown 40 x 20, stored 20 x 40 at (10, 20).
    spriteFrames().addSpriteFrame(make<SpriteFrame>(tex, Rect(10, 20, 40, 20), true), "turned.png");
    auto bar = LoadingBar::create("pictures/bar.png", 25);
    bar->setAnchorPoint({0, 0});
    scene->addChild(bar);
    struct Case {
        const char* picture;
        LoadingBar::Direction dir;
        float percent;
        Rect dest, source;
    } cases[] = {
        {"pictures/bar.png", LoadingBar::Direction::LeftToRight, 25, {0, 0, 50, 20}, {0, 0, 50, 20}},
        {"pictures/bar.png", LoadingBar::Direction::RightToLeft, 25, {150, 0, 50, 20}, {150, 0, 50, 20}},
        {"pictures/bar.png", LoadingBar::Direction::LeftToRight, 100, {0, 0, 200, 20}, {0, 0, 200, 20}},
        // The shown left part of a turned frame is the stored top part.
        {"turned.png", LoadingBar::Direction::LeftToRight, 50, {0, 0, 20, 20}, {10, 20, 20, 20}},
        {"turned.png", LoadingBar::Direction::RightToLeft, 50, {20, 0, 20, 20}, {10, 40, 20, 20}},
    };
    for (const auto& c : cases) {
        bar->setPicture(c.picture);
        bar->setDirection(c.dir);
        bar->setPercent(c.percent);
        tick();
        ASSERT_EQ(rec.quads.size(), 1u) << c.picture;
        EXPECT_EQ(rec.quads[0].dest, c.dest) << c.picture << " " << c.percent;
        EXPECT_EQ(rec.quads[0].source, c.source) << c.picture << " " << c.percent;
    }
    bar->setPercent(0);
    tick();
    EXPECT_TRUE(rec.quads.empty());
}

TEST_F(WidgetsTest, SliderFollowsTheTouchAndReportsChanges) {
    auto gui = GuiLayer::create();
    auto slider = Slider::create("pictures/track.png", "pictures/track.png", "pictures/thumb.png");
    slider->setPosition(480, 300); // box x 380..580, y 295..305
    gui->addWidget(slider);
    scene->addChild(gui);
    std::vector<int> changes;
    slider->setChangeListener([&](Slider* s, int p) {
        EXPECT_EQ(s->percent(), p);
        changes.push_back(p);
    });
    began(430, 300);
    moved(530, 302);
    moved(700, 300); // past the end
    moved(800, 300); // still the end: no change
    ended(800, 300);
    EXPECT_EQ(changes, (std::vector<int>{25, 75, 100}));
    slider->setPercent(10); // from code: not reported
    EXPECT_EQ(changes.size(), 3u);
}

class PageViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        gui = GuiLayer::create();
        pages = PageView::create({650, 500});
        pages->setPosition(155, 70); // x 155..805
        for (int i = 0; i < 3; ++i) pages->addPage(Panel::create().get());
        pages->setTurnListener([this](PageView* p, size_t page) {
            EXPECT_EQ(p->currentPage(), page);
            turns.push_back(page);
        });
        gui->addWidget(pages);
        scene->addChild(gui);
    }
    // Frames until the view rests (bounded).
    int settle() {
        int n = 0;
        while (pages->isMoving() && n < 600) {
            tick();
            ++n;
        }
        return n;
    }
    RefPtr<GuiLayer> gui;
    RefPtr<PageView> pages;
    std::vector<size_t> turns;
};

TEST_F(PageViewTest, DragPastAQuarterTurnsThePage) {
    drag({600, 300}, {400, 300}, 5); // 200 of 650: past a quarter
    EXPECT_TRUE(turns.empty()); // reported when the view comes to rest
    int frames = settle();
    EXPECT_EQ(frames, 15); // 0.25 s at 60 fps
    EXPECT_EQ(turns, (std::vector<size_t>{1}));
    EXPECT_EQ(pages->page(1)->convertToWorldSpace({0, 0}), Vec2(155, 70));

    drag({600, 300}, {500, 300}, 5); // 100: not enough, back to page 1
    settle();
    EXPECT_EQ(turns, (std::vector<size_t>{1, 1}));
    drag({300, 300}, {700, 300}, 8); // the other way
    settle();
    EXPECT_EQ(turns, (std::vector<size_t>{1, 1, 0}));
    drag({700, 300}, {400, 300}, 5); // before the first page: stays
    drag({400, 300}, {800, 300}, 5);
    settle();
    EXPECT_EQ(pages->currentPage(), 0u);
}

TEST_F(PageViewTest, TapsAndScrollToPageReportATurnAtRest) {
    tap(480, 320);
    EXPECT_EQ(turns, (std::vector<size_t>{0})); // already at rest: at once
    pages->scrollToPage(2);
    EXPECT_EQ(turns.size(), 1u);
    settle();
    EXPECT_EQ(turns, (std::vector<size_t>{0, 2}));
    pages->scrollToPage(9); // beyond the last: the last
    EXPECT_EQ(turns, (std::vector<size_t>{0, 2, 2}));
    pages->setCurrentPage(1); // at once, not reported
    EXPECT_EQ(pages->currentPage(), 1u);
    EXPECT_EQ(turns.size(), 3u);
}

// A screen that takes the touches itself forwards them to the page view.
TEST_F(PageViewTest, ForwardedTouchesDragThePages) {
    gui->setTouchEnabled(false);
    Touch t;
    t.id = 4;
    t.location = {700, 300};
    EXPECT_TRUE(pages->handleTouchBegan(t));
    for (float x : {650.f, 550.f, 450.f, 350.f}) {
        t.location = {x, 300};
        pages->handleTouchMoved(t);
    }
    pages->handleTouchEnded(t);
    settle();
    EXPECT_EQ(turns, (std::vector<size_t>{1}));
}

TEST_F(WidgetsTest, LayoutAnimationsPlayByName) {
    Layout layout = parseLayout(R"({"layout":1,"root":{"kind":"panel","children":[
        {"kind":"panel","name":"a"}, {"kind":"panel","name":"b"}]},
      "animations":[
        {"name":"move","fps":60,"tracks":[{"widget":"a","keys":[
            {"frame":0,"position":[0,0],"opacity":255,"visible":true},
            {"frame":10,"visible":false},
            {"frame":30,"position":[30,60],"opacity":55}]}]},
        {"name":"spin","loop":true,"tracks":[{"widget":"b","keys":[
            {"frame":0,"rotation":0},{"frame":30,"rotation":90}]}]}]})",
                                "anim.json");
    ASSERT_TRUE(layout);
    auto gui = GuiLayer::create();
    Widget* root = gui->addLayout(std::move(layout));
    scene->addChild(gui);
    Widget* a = root->findWidget("a");
    Widget* b = root->findWidget("b");
    a->setPosition(500, 500);

    EXPECT_TRUE(gui->playAnimation("move"));
    EXPECT_EQ(a->position(), Vec2(0, 0)); // frame 0 at once
    EXPECT_TRUE(a->isVisible());
    tick(15);
    EXPECT_EQ(a->position(), Vec2(15, 30));
    EXPECT_EQ(a->opacity(), 155);
    EXPECT_FALSE(a->isVisible()); // since frame 10
    EXPECT_TRUE(gui->isAnimationPlaying("move"));
    tick(15);
    EXPECT_EQ(a->position(), Vec2(30, 60));
    EXPECT_EQ(a->opacity(), 55);
    tick();
    EXPECT_FALSE(gui->isAnimationPlaying("move"));

    gui->playAnimation("spin");
    tick(45); // half way through the second round
    EXPECT_NEAR(b->rotation(), 45, 1e-3);
    EXPECT_TRUE(gui->isAnimationPlaying("spin"));
    gui->stopAnimation("spin");
    tick(5);
    EXPECT_FALSE(gui->isAnimationPlaying("spin"));
    EXPECT_NEAR(b->rotation(), 45, 1e-3);

    log::Capture logs;
    EXPECT_FALSE(gui->playAnimation("nope"));
    EXPECT_EQ(logs.count("gui: no animation named 'nope'"), 1);
}

} // namespace
