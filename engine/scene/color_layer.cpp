/*
 * Draws a solid rectangle the size of the node. The fill has no field of its own: it is split into
 * the node's colour and opacity, so changing either of those changes the fill.
 */
#include "engine/scene/color_layer.h"

#include <cmath>
#include <cstdio>

#include "engine/backend/renderer.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create(Color4 color) { return make<ColorLayer>(color); }

RefPtr<ColorLayer> ColorLayer::create(Color4 color, float width, float height) {
    auto l = make<ColorLayer>(color);
    l->setContentSize({width, height});
    return l;
}

ColorLayer::ColorLayer(Color4 color) { setFillColor(color); }

void ColorLayer::setFillColor(Color4 c) {
    setColor(c.rgb());
    setOpacity(c.a);
}

std::string ColorLayer::describe() const {
    char buf[48];
    Color4 c = fillColor();
    std::snprintf(buf, sizeof buf, "color=%d,%d,%d,%d", c.r, c.g, c.b, c.a);
    return buf;
}

void ColorLayer::draw(Renderer& r, const AffineTransform& world, float alpha) {
    Size s = contentSize();
    auto a = alphaByte(alpha);
    // A fully faded or empty layer sends no command.
    if (a == 0 || s.width <= 0 || s.height <= 0) return;
    const Vec2 pts[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    PolygonCommand p;
    // Points into a local array, so the pointer is good only until this method returns.
    p.points = pts;
    p.count = 4;
    p.transform = world;
    p.fill = Color4(color(), a);
    r.drawPolygon(p);
}

} // namespace engine
