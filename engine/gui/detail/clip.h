// Rectangular clipping through the renderer's stencil. Internal to the GUI
// room; promises nothing.
#pragma once

#include "engine/backend/renderer.h"

namespace engine::detail {

// Opens a clip to the box (0, 0, size) of a node drawn with `world`; close it
// with r.endClip().
inline void beginBoxClip(Renderer& r, const AffineTransform& world, Size size) {
    ClipCommand c;
    r.beginClip(c);
    const Vec2 pts[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    PolygonCommand p;
    p.points = pts;
    p.count = 4;
    p.transform = world;
    p.fill = Color4(255, 255, 255, 255);
    r.drawPolygon(p);
    r.beginClipContent();
}

} // namespace engine::detail
