/*
 * Builds a scene of one layer whose constructor lays out the moving and clipped shapes, then
 * counts the input that reaches it. Touches and back-key presses arrive through the layer's
 * overrides, which raise counters in a process-wide DemoStats and answer with short actions on the
 * nodes. Because the counters live outside the layer, they can be read after the scene has gone;
 * making a new scene sets them back to zero.
 */
#include "app/host/demo_scene.h"

#include <cstdio>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/director/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"

namespace host {
namespace {

using namespace engine;

DemoStats& stats() {
    static DemoStats s;
    return s;
}

class DemoLayer : public Layer {
public:
    DemoLayer() {
        Size win = director().windowSize();
        auto sky = ColorLayer::create({34, 52, 84, 255}, win.width, win.height);
        addChild(sky, -10);

        title_ = Label::create("Tovel engine demo: tap anywhere, Escape is the back key", "", 26);
        title_->setPosition(win.width / 2, win.height - 40);
        addChild(title_, 5);
        counter_ = Label::create("taps: 0", "", 20);
        counter_->setPosition(win.width / 2, 30);
        addChild(counter_, 5);

        // A turning square and a pulsing one.
        auto spinner = DrawNode::create();
        spinner->drawRect({-60, -60, 120, 120}, {240, 190, 60, 255}, 4, {255, 255, 255, 255});
        spinner->setPosition(win.width * 0.25f, win.height / 2);
        spinner->runAction(RepeatForever::create(RotateBy::create(4, 360)));
        addChild(spinner);
        auto pulse = DrawNode::create();
        pulse->drawPolygon({{-70, -50}, {70, -50}, {0, 70}}, {90, 200, 120, 255});
        pulse->setPosition(win.width * 0.75f, win.height / 2);
        // ScaleTo aims at an absolute scale, so the second step brings the shape back to 1.0 and
        // every round of two seconds starts from the same size.
        pulse->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(1, 1.3f), ScaleTo::create(1, 1.0f)})));
        addChild(pulse);

        // A bar sliding through a window: only the part inside shows.
        auto frame = DrawNode::create();
        // The fill has zero alpha, so only the outline shows. The frame is not a child of the
        // clip; it repeats the stencil's rectangle and position to mark the window's edge.
        frame->drawRect({-100, -20, 200, 40}, {0, 0, 0, 0}, 2, {255, 255, 255, 160});
        frame->setPosition(win.width / 2, win.height * 0.25f);
        addChild(frame, 1);
        auto stencil = DrawNode::create();
        stencil->drawRect({-100, -20, 200, 40}, {255, 255, 255, 255});
        auto clip = ClippingNode::create(stencil.get());
        clip->setPosition(win.width / 2, win.height * 0.25f);
        auto bar = DrawNode::create();
        bar->drawRect({-40, -16, 80, 32}, {220, 80, 80, 255});
        // The bar is 80 wide, so at x -160 it spans -200 to -120, wholly left of the window's -100
        // to 100. Moving 320 takes it to 120 to 200, wholly past the right edge, before it
        // returns.
        bar->setPosition(-160, 0);
        bar->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(2, {320, 0}), MoveBy::create(2, {-320, 0})})));
        clip->addChild(bar);
        addChild(clip);

        setTouchEnabled(true);
        setKeypadEnabled(true);
    }

    bool onTouchBegan(Touch& touch) override {
        ++stats().taps;
        char text[32];
        std::snprintf(text, sizeof text, "taps: %d", stats().taps);
        counter_->setString(text);
        auto dot = DrawNode::create();
        dot->drawDot({0, 0}, 18, {255, 255, 255, 220});
        dot->setPosition(touch.location);
        // The dot takes itself out of the layer once it has faded; without that step each tap
        // would leave an invisible node behind.
        dot->runAction(Sequence::create({FadeOut::create(0.8f), CallWithCode::create(
                                                                    [](Node* n, int) { n->removeFromParent(); })}));
        addChild(dot, 3);
        return true;
    }

    void onBackKey() override {
        ++stats().backKeys;
        // A press may come while the last flash still runs. Stopping it and restoring full opacity
        // keeps two fades from working on the title at once.
        title_->stopAllActions();
        title_->setOpacity(255);
        title_->runAction(Sequence::create({FadeTo::create(0.2f, 60), FadeTo::create(0.2f, 255)}));
    }

private:
    RefPtr<Label> title_, counter_;
};

} // namespace

RefPtr<Scene> makeDemoScene() {
    // Cleared before the layer exists, so the counts start at zero for the new scene.
    stats() = {};
    auto scene = Scene::create();
    scene->addChild(make<DemoLayer>());
    return scene;
}

const DemoStats& demoStats() {
    return stats();
}

} // namespace host
