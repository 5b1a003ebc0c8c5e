/*
 * Draws one picture into the widget's content box: setPicture loads it and offers its size through
 * adaptSize, and draw fills whatever size the widget has by then, tinted by its colour and alpha.
 */
#include "engine/gui/image_view.h"
#include "engine/core/state_archive.h"

namespace engine {

RefPtr<ImageView> ImageView::create(const std::string& picture) {
    auto v = make<ImageView>();
    v->setPicture(picture);
    return v;
}

std::string ImageView::describe() const {
    std::string s = picture_.empty() ? "empty" : "pic=" + picture_.name();
    // The base text is added only when there is some, so no trailing space appears.
    std::string base = Widget::describe();
    return base.empty() ? s : s + " " + base;
}

void ImageView::setPicture(const std::string& picture) {
    picture_.load(picture);
    adaptSize(picture_.size());
}

void ImageView::draw(Renderer& r, const AffineTransform& world, float alpha) {
    Size s = contentSize();
    picture_.draw(r, Rect(0, 0, s.width, s.height), world, detail::drawColor(color(), alpha));
}

void ImageView::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("picture", picture_);
}

} // namespace engine
