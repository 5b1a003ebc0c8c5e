// Touches through a GUI layer: which widget gets a touch, what a button
// reports, and which touches the layer leaves to the handlers after it.
#include "engine/gui/gui_layer.h"

#include <gtest/gtest.h>

#include "engine/gui/button.h"
#include "engine/gui/image_view.h"
#include "engine/gui/panel.h"
#include "engine/gui/scroll_view.h"
#include "gui_test_support.h"

using namespace engine;

namespace {

class GuiLayerTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        gui = GuiLayer::create();
        gui->setTouchPriority(-129);
        panel = Panel::create({960, 640});
        button = Button::create("pictures/button.png", "pictures/button_down.png", "pictures/button_off.png");
        button->setPosition(200, 200); // box x 150..250, y 180..220
        panel->addChild(button);
        gui->addWidget(panel);
        scene->addChild(gui);
        // The level below: registered later, so among equal priorities it
        // would be asked first; its priority puts it after the GUI.
        below = make<guitest::RecordingLayer>();
        below->setTouchPriority(-127);
        below->setTouchEnabled(true);
        scene->addChild(below);
        log.attach(button.get());
    }

    RefPtr<GuiLayer> gui;
    RefPtr<Panel> panel;
    RefPtr<Button> button;
    RefPtr<guitest::RecordingLayer> below;
    guitest::EventLog log;
};

TEST_F(GuiLayerTest, ButtonReportsTheTouchAndActsOnlyOnARelease) {
    struct Step {
        char kind; // b began, m moved, e ended, c cancelled
        float x, y;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* events;
    } cases[] = {
        {"tap", {{'b', 200, 200}, {'e', 200, 200}}, "began ended"},
        {"released outside", {{'b', 200, 200}, {'m', 400, 400}, {'e', 400, 400}}, "began moved cancelled"},
        {"back inside", {{'b', 200, 200}, {'m', 400, 400}, {'m', 240, 210}, {'e', 240, 210}},
         "began moved moved ended"},
        {"cancelled", {{'b', 160, 185}, {'c', 160, 185}}, "began cancelled"},
        {"began outside", {{'b', 100, 200}, {'m', 200, 200}, {'e', 200, 200}}, ""},
    };
    for (const auto& c : cases) {
        log.events.clear();
        for (const auto& s : c.steps) {
            switch (s.kind) {
            case 'b': began(s.x, s.y); break;
            case 'm': moved(s.x, s.y); break;
            case 'e': ended(s.x, s.y); break;
            case 'c': touches().cancelled(0, {s.x, s.y}); break;
            }
        }
        EXPECT_EQ(log.str(), c.events) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
    }
}

TEST_F(GuiLayerTest, ButtonShowsPressedWhileTheTouchIsOnIt) {
    EXPECT_EQ(button->state(), Button::State::Normal);
    began(200, 200);
    EXPECT_EQ(button->state(), Button::State::Pressed);
    moved(400, 400);
    EXPECT_EQ(button->state(), Button::State::Normal);
    moved(200, 210);
    EXPECT_EQ(button->state(), Button::State::Pressed);
    ended(200, 210);
    EXPECT_EQ(button->state(), Button::State::Normal);
    button->setBright(false); // dim: only a look
    EXPECT_EQ(button->state(), Button::State::Disabled);
    tap(200, 200);
    EXPECT_EQ(log.str(), "began moved moved ended began ended");
}

// A widget that cannot take touches leaves the touch to the level below.
TEST_F(GuiLayerTest, HiddenOrDisabledWidgetsTakeNoTouch) {
    struct Case {
        const char* what;
        std::function<void()> make, undo;
    } cases[] = {
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"not touch enabled", [&] { button->setTouchEnabled(false); }, [&] { button->setTouchEnabled(true); }},
        {"hidden", [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
        {"hidden parent", [&] { panel->setVisible(false); }, [&] { panel->setVisible(true); }},
        {"disabled parent", [&] { panel->setEnabled(false); }, [&] { panel->setEnabled(true); }},
        {"hidden layer", [&] { gui->setVisible(false); }, [&] { gui->setVisible(true); }},
    };
    for (const auto& c : cases) {
        c.make();
        below->began = 0;
        tap(200, 200);
        EXPECT_EQ(log.str(), "") << c.what;
        EXPECT_EQ(below->began, 1) << c.what;
        c.undo();
    }
    tap(200, 200);
    EXPECT_EQ(log.str(), "began ended");
    EXPECT_EQ(button->state(), Button::State::Normal);
    button->setEnabled(false);
    EXPECT_EQ(button->state(), Button::State::Disabled);
}

TEST_F(GuiLayerTest, ChangesDuringATouchCancelIt) {
    began(200, 200);
    button->setEnabled(false);
    ended(200, 200);
    EXPECT_EQ(log.str(), "began cancelled");
    button->setEnabled(true);

    // A listener that removes its own button on began.
    log.events.clear();
    button->setTouchListener([&](Widget* w, TouchEventType t) {
        log.events.push_back(t);
        if (t == TouchEventType::Began) w->removeFromParent();
    });
    button = nullptr; // the panel holds the last reference: the touch keeps it alive
    tap(200, 200);
    EXPECT_EQ(log.str(), "began cancelled");
    EXPECT_EQ(panel->childCount(), 0u);
}

TEST_F(GuiLayerTest, GuiAtAHigherPriorityOnlyClaimsTouchesOnItsWidgets) {
    auto image = ImageView::create("pictures/icon.png"); // shows, takes no touches
    image->setPosition(600, 300);
    panel->addChild(image);

    tap(200, 200); // the button
    EXPECT_EQ(log.str(), "began ended");
    EXPECT_EQ(below->began, 0);
    tap(600, 300); // a picture that takes no touches
    tap(800, 500); // nothing there
    EXPECT_EQ(below->began, 2);
    EXPECT_EQ(below->ended, 2);
    EXPECT_EQ(log.str(), "began ended");

    image->setTouchEnabled(true); // an image that acts as a button
    guitest::EventLog imageLog;
    imageLog.attach(image.get());
    tap(600, 300);
    EXPECT_EQ(imageLog.str(), "began ended");
    EXPECT_EQ(below->began, 2);
}

TEST_F(GuiLayerTest, FrontMostWidgetGetsTheTouch) {
    auto over = Button::create("pictures/button.png");
    over->setPosition(220, 200); // overlaps the right part of the button
    panel->addChild(over);
    guitest::EventLog overLog;
    overLog.attach(over.get());
    tap(230, 200);
    EXPECT_EQ(overLog.str(), "began ended");
    EXPECT_EQ(log.str(), "");
    panel->reorderChild(button.get(), 5); // now drawn last: in front
    tap(230, 200);
    EXPECT_EQ(log.str(), "began ended");
    tap(160, 200); // only the button is there
    EXPECT_EQ(log.str(), "began ended began ended");
    EXPECT_EQ(overLog.str(), "began ended");
}

// Hit tests use the world transform: a scaled and moved layer moves its buttons.
TEST_F(GuiLayerTest, HitTestsFollowTheWorldTransform) {
    gui->setScale(0.5f);
    gui->setPosition(100, 0); // button centre now at (200, 100), box 175..225 x 90..110
    tap(200, 200);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(below->began, 1);
    tap(222, 92);
    EXPECT_EQ(log.str(), "began ended");
    panel->setRotation(90); // quarter turn clockwise about the panel's origin
    EXPECT_EQ(gui->widgetAt({200, 100}), nullptr);
    Vec2 centre = button->convertToWorldSpace({50, 20});
    EXPECT_EQ(gui->widgetAt(centre), button.get());
}

// A drag that starts on a button inside a scroll view becomes the view's:
// the button is cancelled and the content follows the touch.
TEST_F(GuiLayerTest, ScrollViewTakesOverADragFromAButtonInside) {
    button->removeFromParent();
    auto list = ScrollView::create({300, 200});
    list->setPosition(100, 100);
    list->setInnerContainerSize({300, 600});
    list->innerContainer()->addChild(button);
    button->setPosition(150, 500); // shown at window (250, 200) with the top showing
    panel->addChild(list);
    ASSERT_EQ(list->contentOffset(), Vec2(0, -400));

    tap(250, 200); // a tap still reaches the button
    EXPECT_EQ(log.str(), "began ended");
    EXPECT_EQ(list->contentOffset(), Vec2(0, -400));

    log.events.clear();
    drag({250, 200}, {250, 300}, 5); // 20 points a frame, upwards
    EXPECT_EQ(log.str(), "began moved cancelled");
    EXPECT_EQ(list->contentOffset(), Vec2(0, -300));
    EXPECT_EQ(below->began, 0);
    // The content keeps going after the release, slows down, and stops at
    // its end (no bounce).
    tick();
    float after1 = list->contentOffset().y;
    EXPECT_GT(after1, -300);
    tick(300);
    EXPECT_FALSE(list->isMoving());
    EXPECT_EQ(list->contentOffset(), Vec2(0, 0));
    // A horizontal drag does not move a vertical view.
    drag({250, 250}, {150, 250}, 5);
    EXPECT_EQ(list->contentOffset().x, 0);
    // Touches on the content outside the view hit nothing.
    EXPECT_EQ(gui->widgetAt({250, 90}), nullptr);
}

TEST_F(GuiLayerTest, BouncingContentSpringsBack) {
    auto list = ScrollView::create({300, 200});
    list->setPosition(300, 300);
    list->setInnerContainerSize({300, 600});
    list->setBounceEnabled(true);
    panel->addChild(list);
    // Pull the top down past its end: without bounce it would stay clamped.
    began(400, 400);
    moved(400, 370);
    tick();
    moved(400, 340);
    tick();
    EXPECT_LT(list->contentOffset().y, -400);
    EXPECT_GE(list->contentOffset().y, -400 - 200 * 0.2f);
    touches().cancelled(0, {400, 340});
    tick(60);
    EXPECT_EQ(list->contentOffset(), Vec2(0, -400));
    EXPECT_FALSE(list->isMoving());
}

} // namespace
