/*
 * Records shapes as point lists and replays them to the renderer on each draw. Dots, bars and
 * rectangles are all reduced to polygons when added, so draw() has one kind of shape to handle.
 * Stored colours stay unfaded; the alpha passed to draw() is applied to a copy.
 */
#include "engine/scene/draw_node.h"
#include "engine/core/state_archive.h"

#include <cmath>
#include <cstdio>

#include "engine/backend/renderer.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Corners of the polygon that stands in for a circle, 22.5 degrees apart.
constexpr int kDotSegments = 16;

// Scales the colour's own alpha: 200 at alpha 0.5 gives 100. There is no clamp, so alpha must lie
// in 0..1.
Color4 faded(Color4 c, float alpha) {
    c.a = static_cast<uint8_t>(std::lround(c.a * alpha));
    return c;
}
} // namespace

RefPtr<DrawNode> DrawNode::create() { return make<DrawNode>(); }

std::string DrawNode::describe() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "shapes=%zu", shapes_.size());
    return buf;
}

void DrawNode::drawDot(Vec2 center, float radius, Color4 color) {
    if (radius <= 0) {
        log::warn("drawnode: dot radius %g is not positive", radius);
        return;
    }
    Shape s{{}, color, 0, {}};
    for (int i = 0; i < kDotSegments; ++i) {
        float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / kDotSegments;
        s.points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    shapes_.push_back(std::move(s));
}

void DrawNode::drawSegment(Vec2 a, Vec2 b, float radius, Color4 color) {
    if (radius <= 0) {
        log::warn("drawnode: segment radius %g is not positive", radius);
        return;
    }
    Vec2 d = b - a;
    float len = d.length();
    // Without a direction the division by len below would be by zero; a dot of the same radius
    // takes the bar's place.
    if (len == 0) {
        drawDot(a, radius, color);
        return;
    }
    // The normal of the segment, scaled to the half width. From (0, 0) to (10, 0) with radius 2, n
    // is (0, 2) and the corners are (0, -2), (10, -2), (10, 2), (0, 2).
    Vec2 n{-d.y / len * radius, d.x / len * radius};
    shapes_.push_back({{a - n, b - n, b + n, a + n}, color, 0, {}});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4 fill, float borderWidth, Color4 border) {
    if (points.size() < 3) {
        log::warn("drawnode: polygon needs 3 points, got %zu", points.size());
        return;
    }
    shapes_.push_back({points, fill, borderWidth > 0 ? borderWidth : 0, border});
}

void DrawNode::drawRect(const Rect& r, Color4 fill, float borderWidth, Color4 border) {
    drawPolygon({{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}}, fill,
                borderWidth, border);
}

void DrawNode::clear() { shapes_.clear(); }

void DrawNode::draw(Renderer& r, const AffineTransform& world, float alpha) {
    for (const Shape& s : shapes_) {
        PolygonCommand p;
        // Borrows the shape's own storage, which stays put as long as shapes_ is not changed.
        p.points = s.points.data();
        p.count = s.points.size();
        p.transform = world;
        p.fill = faded(s.fill, alpha);
        p.borderWidth = s.borderWidth;
        p.border = faded(s.border, alpha);
        // Skipped only when neither part would show; a clear fill with a visible border is still
        // drawn.
        if (p.fill.a == 0 && (p.borderWidth == 0 || p.border.a == 0)) continue;
        r.drawPolygon(p);
    }
}

void DrawNode::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("shapes", shapes_);
}

} // namespace engine
