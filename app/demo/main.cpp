// The engine demo: two scenes on the headless backend. The first has a few
// coloured shapes running actions and a button; a scripted tap on the button
// fades (0.7 s) to the second scene, which has a label and a particle burst.
// Prints what happens, frame by frame, and the node tree at the end.
//
//   tovel-demo [--frames N]     (default 240; the tap comes on frame 60)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/backend/headless/node_dump.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// The frame number say() prints. The loop in main advances it, and it is still 0 while
// runWithScene is called, so lines printed there carry frame 0.
uint64_t g_frame = 0;

void say(const char* what) { std::printf("[frame %3llu] %s\n", static_cast<unsigned long long>(g_frame), what); }

// A scene that reports its lifecycle.
class DemoScene : public Scene {
public:
    // The parameter has been moved from by the time the body runs, so setName reads the member.
    explicit DemoScene(std::string name) : name_(std::move(name)) { setName(name_); }
    // Entering is reported after the base class has done its work and leaving before it, so the
    // lines enclose the scene's time on stage.
    void onEnter() override { Scene::onEnter(); say((name_ + ": enter").c_str()); }
    void onEntryTransitionFinished() override {
        Scene::onEntryTransitionFinished();
        say((name_ + ": transition finished, on stage").c_str());
    }
    void onExitTransitionStarted() override {
        say((name_ + ": leaving").c_str());
        Scene::onExitTransitionStarted();
    }
    void onExit() override { say((name_ + ": exit").c_str()); Scene::onExit(); }

private:
    std::string name_;
};

// The anchor is the middle of the square, so the spinner turns about its centre and not about a
// corner.
RefPtr<ColorLayer> quad(Color4 c, float size, Vec2 at) {
    auto q = ColorLayer::create(c, size, size);
    q->setAnchorPoint({0.5f, 0.5f});
    q->setPosition(at);
    return q;
}

RefPtr<Scene> secondScene() {
    auto s = make<DemoScene>("second");
    s->addChild(ColorLayer::create({20, 20, 60, 255}));
    auto title = Label::create("second scene", "", 40);
    title->setPosition(480, 400);
    title->setName("title");
    s->addChild(title);
    // Particles are emitted for 0.5 s and live 0.8 s give or take 0.3, so the last are gone by
    // about 1.6 s, or 96 frames. An angle variance of 180 sends them in all directions.
    ParticleConfig burst;
    burst.maxParticles = 60;
    burst.duration = 0.5f;
    burst.life = 0.8f;
    burst.lifeVariance = 0.3f;
    burst.speed = 120;
    burst.speedVariance = 40;
    burst.angleVariance = 180;
    burst.gravity = {0, -100};
    burst.startColor = {1, 0.8f, 0.2f, 1};
    burst.endColor = {1, 0.2f, 0, 0};
    burst.startSize = 12;
    burst.endSize = 2;
    auto particles = ParticleSystem::create(burst);
    particles->setPosition(480, 280);
    particles->setName("burst");
    s->addChild(particles, 5);
    return s;
}

RefPtr<Scene> firstScene() {
    auto s = make<DemoScene>("first");
    s->addChild(ColorLayer::create({30, 60, 30, 255}), -1);

    auto walker = quad({220, 80, 80, 255}, 40, {100, 200});
    walker->setName("walker");
    // One round takes 1 + 0.25 + 1 + 0.25 = 2.5 s, or 150 frames. The reversed step undoes the 300
    // points, so the walker ends each round at x 100 again and can repeat forever without
    // drifting; the way back is made faded out.
    auto step = MoveBy::create(1, {300, 0});
    walker->runAction(RepeatForever::create(Sequence::create({step, FadeOut::create(0.25f), step->reverse(), FadeIn::create(0.25f)})));
    s->addChild(walker);

    auto spinner = quad({80, 80, 220, 255}, 50, {700, 450});
    spinner->setName("spinner");
    spinner->runAction(RepeatForever::create(RotateBy::create(2, 360)));
    s->addChild(spinner);

    auto hopper = DrawNode::create();
    hopper->drawDot({0, 0}, 20, {240, 220, 60, 255});
    hopper->setPosition(200, 450);
    hopper->setName("hopper");
    // Three hops of 60 points from x 200 land at 260, 320 and 380, the last after 2.4 s or 144
    // frames. The callback sits inside the repeated sequence, so it reports each landing, with the
    // 7 given here as its code.
    hopper->runAction(Repeat::create(Sequence::create({JumpBy::create(0.8f, {60, 0}, 80, 1),
                                                       CallWithCode::create([](Node* n, int code) {
                                                           char line[64];
                                                           std::snprintf(line, sizeof line, "hopper landed (code %d) at x=%g",
                                                                         code, static_cast<double>(n->positionX()));
                                                           say(line);
                                                       }, 7)}),
                                     3));
    s->addChild(hopper);

    // The button: a menu item drawn by a coloured child.
    auto item = MenuItem::create([](MenuItem*) {
        say("tap handled: button pressed, fading to the second scene");
        // The second scene is built when the button is pressed, not beforehand, so its burst has
        // not been running unseen. The fade of 0.7 s takes 42 frames.
        director().replaceScene(FadeTransition::create(0.7f, secondScene()));
    });
    // The coloured child has the same 160 by 60, so what is seen matches the item's size. The
    // scripted tap in main aims at the position set next; move one and the other must follow.
    item->setContentSize({160, 60});
    item->setPosition(480, 100);
    item->setTag(1);
    item->addChild(ColorLayer::create({250, 250, 250, 255}, 160, 60));
    auto menu = Menu::create({item});
    menu->setName("menu");
    s->addChild(menu, 10);
    s->schedule("heartbeat", [](float) { say("first scene: one second passed"); }, 1.0f);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    long frames = 240;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            // Text that is no number reads as 0, which the lower limit below turns into one frame.
            // A --frames without a value falls to the usage message instead.
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: tovel-demo [--frames N]\n");
            return 2;
        }
    }
    if (frames < 1) frames = 1;

    // Deterministic: virtual clock, seeded generator, headless drawing.
    setClock(std::make_shared<VirtualClock>());
    // Clock and generator are in place before any scene is built, so a run with the same frame
    // count repeats itself.
    setRandom(std::make_shared<Rand48>(1));
    // The director gets a plain pointer to this local object, so it has to outlive every tick.
    HeadlessRenderer renderer;
    Director& d = director();
    d.setRenderer(&renderer);

    std::printf("tovel engine demo: %ld frames at 1/60 s on the headless backend\n", frames);
    d.runWithScene(firstScene());
    for (g_frame = 1; g_frame <= static_cast<uint64_t>(frames); ++g_frame) {
        // The tap is queued before the tick of frame 60. A run of fewer than 60 frames never gets
        // it and ends on the first scene.
        if (g_frame == 60) {
            say("tap at (480, 100)");
            d.input().tap(480, 100);
        }
        d.tick();
    }
    // The loop leaves the counter one too high, at 241 after 240 frames; stepping back gives lines
    // printed during the reset the number of the last frame drawn.
    --g_frame;

    const auto& c = renderer.counts();
    std::printf("\nrunning scene: %s\n", d.runningScene() ? d.runningScene()->name().c_str() : "(none)");
    std::printf("drawn: %llu frames, %llu quads in %llu batches, %llu polygons, %llu texts\n",
                static_cast<unsigned long long>(c.frames), static_cast<unsigned long long>(c.quads),
                static_cast<unsigned long long>(c.quadBatches), static_cast<unsigned long long>(c.polygons),
                static_cast<unsigned long long>(c.texts));
    // The tree is printed before the reset, while the scene is still running.
    std::printf("\nnode tree:\n%s", dumpNodeTree(d.runningScene()).c_str());
    d.reset();
    return 0;
}
