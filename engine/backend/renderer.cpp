/*
 * Pure geometry and text arithmetic that keeps no state between calls, so equal input gives equal
 * results.
 */
#include "engine/backend/renderer.h"

#include <algorithm>
#include <utility>

#include "engine/assets/texture.h"
#include "engine/scene/detail/utf8.h"

namespace engine {

// Corner order: bottom-left, bottom-right, top-right, top-left of dest.
void quadVertices(const QuadCommand& q, QuadVertex out[4]) {
    const Rect& d = q.dest;
    const Vec2 corners[4] = {{d.minX(), d.minY()}, {d.maxX(), d.minY()}, {d.maxX(), d.maxY()}, {d.minX(), d.maxY()}};
    const bool right[4] = {false, true, true, false};
    const bool top[4] = {false, false, true, true};
    float w = 1, h = 1;
    if (q.texture) {
        Size ts = q.texture->size();
        // A side of zero is replaced by 1 to keep the division into uv valid.
        w = ts.width > 0 ? ts.width : 1;
        h = ts.height > 0 ? ts.height : 1;
    }
    const Rect& s = q.source;
    for (int i = 0; i < 4; ++i) {
        out[i].position = q.transform.apply(corners[i]);
        if (!q.texture) {
            out[i].uv = {};
            continue;
        }
        // A flip swaps which source edge a corner reads; the corner's position stays. The top
        // corners take minY because dest has y up and the source y down.
        bool r = right[i] != q.flipX, t = top[i] != q.flipY;
        Vec2 px;
        if (!q.sourceRotated) {
            px = {r ? s.maxX() : s.minX(), t ? s.minY() : s.maxY()};
        } else {
            // Stored turned 90 degrees clockwise: the shown top edge is the
            // stored right edge, the shown left edge the stored top edge.
            float x0 = s.origin.x, y0 = s.origin.y, x1 = x0 + s.size.height, y1 = y0 + s.size.width;
            if (t)
                px = {x1, r ? y1 : y0};
            else
                px = {x0, r ? y1 : y0};
        }
        out[i].uv = {px.x / w, px.y / h};
    }
}

Size headlessMeasureText(float fontSize, std::string_view text) {
    if (text.empty()) return {};
    float width = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        // nextCodePoint moves `i` past the character, which is why the loop has no step of its
        // own. "ab\nc" at size 20 measures 20 wide and 2 x 1.25 x 20 = 50 high; a final '\n' adds
        // an empty line.
        uint32_t cp = detail::nextCodePoint(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        line += cp < 0x80 ? 0.5f * fontSize : fontSize;
    }
    width = std::max(width, line);
    return {width, static_cast<float>(lines) * 1.25f * fontSize};
}

Rect letterboxRect(Size output, Size points) {
    if (output.width <= 0 || output.height <= 0 || points.width <= 0 || points.height <= 0)
        return Rect({0, 0}, output);
    // The smaller ratio makes both sides fit: 800x800 points in 1920x1080 give a scale of 1.35, a
    // box of 1080x1080 and bars 420 wide.
    const float scale = std::min(output.width / points.width, output.height / points.height);
    const Size box{points.width * scale, points.height * scale};
    return Rect({(output.width - box.width) / 2, (output.height - box.height) / 2}, box);
}

} // namespace engine
