// Shapes kept until clear(): dots, segments, convex polygons and rectangles,
// in node space, drawn in the order they were added.
#pragma once

#include <vector>

#include "engine/scene/node.h"

namespace engine {

class DrawNode : public Node {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<DrawNode> create();
    DrawNode() = default;
    const char* kind() const override { return "DrawNode"; }
    std::string describe() const override;

    void drawDot(Vec2 center, float radius, Color4 color);
    // A bar of the given half width (radius) from a to b.
    void drawSegment(Vec2 a, Vec2 b, float radius, Color4 color);
    // A simple convex polygon; fewer than 3 points gives a log line.
    void drawPolygon(const std::vector<Vec2>& points, Color4 fill, float borderWidth = 0, Color4 border = {});
    void drawRect(const Rect& rect, Color4 fill, float borderWidth = 0, Color4 border = {});
    void clear();
    size_t shapeCount() const { return shapes_.size(); }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4 fill;
        float borderWidth;
        Color4 border;
        void visitState(StateArchive& a) {
            a.field("points", points);
            a.field("fill", fill);
            a.field("borderWidth", borderWidth);
            a.field("border", border);
        }
    };
    std::vector<Shape> shapes_;
};

} // namespace engine
