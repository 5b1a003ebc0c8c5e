/*
 * Keeps two sets of counters, totals and current frame, which the draw calls raise together;
 * beginFrame clears only the second.
 */
#include "engine/backend/headless/headless_renderer.h"

namespace engine {

void HeadlessRenderer::beginFrame(const FrameInfo& frame) {
    frame_ = frame;
    frameCounts_ = {};
    frameCounts_.frames = 1;
    ++counts_.frames;
}

// A batch of 5 adds 5 quads and 1 batch.
void HeadlessRenderer::drawQuads(const QuadCommand*, size_t count) {
    counts_.quads += count;
    frameCounts_.quads += count;
    ++counts_.quadBatches;
    ++frameCounts_.quadBatches;
}

void HeadlessRenderer::beginClip(const ClipCommand&) {
    ++counts_.clips;
    ++frameCounts_.clips;
    ++openClips_;
}

void HeadlessRenderer::endClip() {
    // An endClip without an open clip is ignored, so the count stays at 0 or above.
    if (openClips_ > 0) --openClips_;
}

} // namespace engine
