// A renderer that draws nothing and counts what it was asked to draw, for
// tests, benchmarks and the headless host. Text is measured with
// headlessMeasureText.
#pragma once

#include <cstdint>

#include "engine/backend/renderer.h"

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    struct Counts {
        uint64_t frames = 0;
        uint64_t quads = 0;      // every quad, batched or not
        uint64_t quadBatches = 0; // drawQuads calls
        uint64_t polygons = 0;
        uint64_t texts = 0;
        uint64_t clips = 0;
    };

    void beginFrame(const FrameInfo& frame) override;
    void endFrame() override {}
    void drawQuad(const QuadCommand&) override { ++counts_.quads; ++frameCounts_.quads; }
    void drawQuads(const QuadCommand* quads, size_t count) override;
    void drawPolygon(const PolygonCommand&) override { ++counts_.polygons; ++frameCounts_.polygons; }
    void drawText(const TextCommand&) override { ++counts_.texts; ++frameCounts_.texts; }
    void beginClip(const ClipCommand&) override;
    void beginClipContent() override {}
    void endClip() override;
    Size measureText(std::string_view font, float fontSize, std::string_view text) override {
        return headlessMeasureText(fontSize, text);
    }

    // Since construction or reset.
    const Counts& counts() const { return counts_; }
    // Of the last (or current) frame only.
    const Counts& frameCounts() const { return frameCounts_; }
    const FrameInfo& lastFrame() const { return frame_; }
    // beginClip calls not yet closed by endClip.
    int openClips() const { return openClips_; }
    void reset() { counts_ = frameCounts_ = {}; openClips_ = 0; }

private:
    Counts counts_, frameCounts_;
    FrameInfo frame_;
    int openClips_ = 0;
};

} // namespace engine
