/*
 * Draws a box with an optional fill colour and an optional picture; the drawing sits in the free
 * function drawBackground, which page views call too.
 */
#include "engine/gui/panel.h"
#include "engine/core/state_archive.h"

namespace engine {

RefPtr<Panel> Panel::create(Size size) {
    auto p = make<Panel>();
    // One positive side is enough to set the size. With neither, none is set, so a background
    // picture can still supply it.
    if (size.width > 0 || size.height > 0) p->setContentSize(size);
    return p;
}

Panel::Panel() { setAnchorPoint({0, 0}); }

std::string Panel::describe() const {
    std::string s = Widget::describe();
    if (!picture_.empty()) s += (s.empty() ? "pic=" : " pic=") + picture_.name();
    return s;
}

void Panel::setBackgroundPicture(const std::string& picture) {
    picture_.load(picture);
    adaptSize(picture_.size());
}

void Panel::draw(Renderer& r, const AffineTransform& world, float alpha) {
    drawBackground(r, world, contentSize(), color(), alpha, fill_, picture_);
}

void drawBackground(Renderer& r, const AffineTransform& world, Size box, Color3 tint, float alpha,
                    const std::optional<Color4>& fill, const detail::Picture& picture) {
    if (box.width <= 0 || box.height <= 0) return;
    if (fill && fill->a > 0) {
        const Vec2 pts[4] = {{0, 0}, {box.width, 0}, {box.width, box.height}, {0, box.height}};
        PolygonCommand p;
        p.points = pts;
        p.count = 4;
        p.transform = world;
        // The fill ignores the tint, and its own alpha scales the given one: 128 at alpha 0.5
        // gives about 0.25.
        p.fill = detail::drawColor(fill->rgb(), alpha * static_cast<float>(fill->a) / 255.0f);
        r.drawPolygon(p);
    }
    // Drawn after the fill so that the picture lies on top.
    picture.draw(r, Rect(0, 0, box.width, box.height), world, detail::drawColor(tint, alpha));
}

void Panel::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("picture", picture_);
    a.field("fill", fill_);
}

} // namespace engine
