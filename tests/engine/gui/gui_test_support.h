// Shared set-up of the GUI tests: a fresh director with a running scene, the
// fixtures folder as asset root, empty caches; touches sent straight to the
// touch dispatcher; a renderer that keeps the quads it is given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/director/director.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace guitest {

// Keeps the quads of the frame being drawn.
class QuadRecorder : public engine::HeadlessRenderer {
public:
    void beginFrame(const engine::FrameInfo& f) override {
        HeadlessRenderer::beginFrame(f);
        quads.clear();
    }
    void drawQuad(const engine::QuadCommand& q) override {
        HeadlessRenderer::drawQuad(q);
        quads.push_back(q);
    }
    std::vector<engine::QuadCommand> quads;
};

// A handler below the GUI that records the touches it is offered.
class RecordingLayer : public engine::Layer {
public:
    bool onTouchBegan(engine::Touch&) override {
        ++began;
        return true;
    }
    void onTouchEnded(engine::Touch&) override { ++ended; }
    int began = 0, ended = 0;
};

// Records a widget's touch events as "began moved ended".
struct EventLog {
    std::vector<engine::TouchEventType> events;
    void attach(engine::Widget* w) {
        w->setTouchListener([this](engine::Widget*, engine::TouchEventType t) { events.push_back(t); });
    }
    std::string str() const {
        std::string s;
        for (auto e : events) s += (s.empty() ? "" : " ") + std::string(engine::touchEventName(e));
        return s;
    }
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        scene = engine::Scene::create();
        engine::director().runWithScene(scene);
    }
    void TearDown() override {
        scene = nullptr;
        reset();
    }
    static void reset() {
        engine::director().reset();
        engine::director().setRenderer(nullptr);
        engine::files().setAssetRoot(TOVEL_FIXTURES);
        engine::files().setSearchPaths({});
        engine::textures().clear();
        engine::spriteFrames().clear();
    }

    static void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::director().tick();
    }
    static engine::TouchDispatcher& touches() { return engine::director().touchDispatcher(); }
    static void began(float x, float y, int id = 0) { touches().began(id, {x, y}); }
    static void moved(float x, float y, int id = 0) { touches().moved(id, {x, y}); }
    static void ended(float x, float y, int id = 0) { touches().ended(id, {x, y}); }
    static void tap(float x, float y, int id = 0) {
        began(x, y, id);
        ended(x, y, id);
    }
    // A drag in `steps` equal moves, one per frame, then the release.
    static void drag(engine::Vec2 from, engine::Vec2 to, int steps, int id = 0) {
        began(from.x, from.y, id);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            moved(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, id);
            tick();
        }
        ended(to.x, to.y, id);
    }

    engine::RefPtr<engine::Scene> scene;
};

} // namespace guitest
