// Shared by the runtime tests: a fresh director with a running scene, and a
// renderer that records what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"

namespace tovel_test {

// Records one short line per primitive: "poly r=<red>", "quad a=<alpha>",
// "text <text>", "clip", "content", "endclip"; drawQuads adds "batch n=<n>"
// before its quads.
class RecordingRenderer : public engine::HeadlessRenderer {
public:
    std::vector<std::string> ops;
    std::vector<engine::QuadCommand> quads;
    std::vector<engine::PolygonCommand> polygons;

    // Empties the records at the start of a frame, so after several ticks a test sees only what
    // the last one drew.
    void beginFrame(const engine::FrameInfo& f) override {
        HeadlessRenderer::beginFrame(f);
        ops.clear();
        quads.clear();
        polygons.clear();
    }
    void drawQuad(const engine::QuadCommand& q) override {
        HeadlessRenderer::drawQuad(q);
        quads.push_back(q);
        ops.push_back("quad a=" + std::to_string(q.color.a));
    }
    void drawQuads(const engine::QuadCommand* q, size_t n) override {
        HeadlessRenderer::drawQuads(q, n);
        ops.push_back("batch n=" + std::to_string(n));
        for (size_t i = 0; i < n; ++i) quads.push_back(q[i]);
    }
    void drawPolygon(const engine::PolygonCommand& p) override {
        HeadlessRenderer::drawPolygon(p);
        polygons.push_back(p);
        ops.push_back("poly r=" + std::to_string(p.fill.r) + " a=" + std::to_string(p.fill.a));
    }
    void drawText(const engine::TextCommand& t) override {
        HeadlessRenderer::drawText(t);
        // Builds a string of its own, so the recorded line stays valid after the command is gone.
        ops.push_back("text " + std::string(t.text));
    }
    void beginClip(const engine::ClipCommand& c) override {
        HeadlessRenderer::beginClip(c);
        ops.push_back(c.inverted ? "clip inverted" : "clip");
    }
    void beginClipContent() override { ops.push_back("content"); }
    void endClip() override {
        HeadlessRenderer::endClip();
        ops.push_back("endclip");
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    // The director is shared by the whole process, so it is reset first to shed what an earlier
    // test left. The renderer is set before the scene starts running.
    void SetUp() override {
        engine::director().reset();
        engine::director().setRenderer(&renderer);
        scene = engine::Scene::create();
        engine::director().runWithScene(scene);
    }
    // Resets the director while the renderer, whose address it was given, still exists; members
    // are destroyed only after TearDown. The test's own scene reference goes after that.
    void TearDown() override {
        engine::director().reset();
        scene = nullptr;
    }
    // One tick is one frame, and the tests count 60 of them as a second. Being static, it can be
    // called from lambdas that capture nothing.
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) engine::director().tick();
    }

    RecordingRenderer renderer;
    // A second reference beside the director's, which lets tests add nodes to the scene and look
    // at it directly.
    engine::RefPtr<engine::Scene> scene;
};

} // namespace tovel_test
