/*
 * Turns a layout file into live widgets in stages: readLayout checks the name and reads the file,
 * parseLayout has the text parsed into a description, and build makes the widget tree from it
 * recursively. Building starts only once the whole text has parsed, so a failure before that gives
 * a log line and an empty Layout, not a partial tree. makeKind applies what is special to a kind,
 * then build applies what widgets share.
 */
#include "engine/gui/layout_reader.h"

#include "engine/assets/file_utils.h"
#include "engine/core/log.h"
#include "engine/gui/atlas_label.h"
#include "engine/gui/button.h"
#include "engine/gui/detail/layout_desc.h"
#include "engine/gui/image_view.h"
#include "engine/gui/loading_bar.h"
#include "engine/gui/page_view.h"
#include "engine/gui/panel.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_label.h"

namespace engine {

namespace {

using detail::WidgetDesc;
using detail::WidgetKind;

RefPtr<Widget> build(const WidgetDesc& d);

RefPtr<Widget> makeKind(const WidgetDesc& d) {
    switch (d.kind) {
    case WidgetKind::Panel: {
        auto p = Panel::create();
        p->setBackgroundPicture(d.picture);
        p->setBackgroundColor(d.background);
        return p;
    }
    case WidgetKind::Button: {
        auto b = Button::create(d.normal, d.pressed, d.disabled);
        b->setTitle(d.title);
        b->setTitleFont(d.font, d.fontSize);
        b->setTitleColor(d.titleColor);
        return b;
    }
    case WidgetKind::Image: return ImageView::create(d.picture);
    case WidgetKind::Text: {
        auto t = TextLabel::create(d.text, d.font, d.fontSize);
        // The alignment takes effect only together with a box; without one it is not passed on.
        if (d.box) t->setBox(*d.box, d.align);
        return t;
    }
    case WidgetKind::Atlas: return AtlasLabel::create(d.text, d.picture, d.cell.width, d.cell.height, d.first);
    case WidgetKind::LoadingBar: {
        auto b = LoadingBar::create(d.picture, d.percent.value_or(100));
        b->setDirection(d.rightToLeft ? LoadingBar::Direction::RightToLeft : LoadingBar::Direction::LeftToRight);
        return b;
    }
    case WidgetKind::Slider: {
        auto s = Slider::create(d.track, d.progress, d.thumb);
        // A missing percent means 0 here but 100 for a loading bar. The cast drops the fraction,
        // so 49.9 becomes 49.
        s->setPercent(static_cast<int>(d.percent.value_or(0)));
        return s;
    }
    case WidgetKind::Scroll: {
        auto s = ScrollView::create(d.size.value_or(Size{}));
        // Without an inner size the container is made as large as the view.
        s->setInnerContainerSize(d.inner.value_or(d.size.value_or(Size{})));
        s->setDirection(d.direction);
        s->setBounceEnabled(d.bounce);
        s->setClippingEnabled(d.clip);
        s->setBackgroundPicture(d.picture);
        s->setBackgroundColor(d.background);
        return s;
    }
    case WidgetKind::Pages: {
        auto p = PageView::create(d.size.value_or(Size{}));
        p->setBackgroundPicture(d.picture);
        p->setBackgroundColor(d.background);
        return p;
    }
    }
    // build dereferences the result, so each WidgetKind needs a case above.
    return nullptr;
}

RefPtr<Widget> build(const WidgetDesc& d) {
    RefPtr<Widget> w = makeKind(d);
    // Scroll and page views got their size at creation, and boxed text is left to its box. For the
    // other kinds this runs after makeKind has loaded the pictures, so a size given in the layout
    // is applied over the picture's.
    if (d.size && d.kind != WidgetKind::Scroll && d.kind != WidgetKind::Pages && !(d.kind == WidgetKind::Text && d.box))
        w->setContentSize(*d.size);
    // Set only when given, so a kind's own default stays, such as a panel's (0, 0).
    if (d.anchor) w->setAnchorPoint(*d.anchor);
    w->setPosition(d.position);
    w->setScale(d.scale.x, d.scale.y);
    w->setRotation(d.rotation);
    w->setOpacity(d.opacity);
    w->setColor(d.color);
    w->setVisible(d.visible);
    w->setEnabled(d.enabled);
    w->setBright(d.bright);
    // An absent setting keeps the kind's default; a page view, for one, enables touch in its
    // constructor.
    if (d.touchable) w->setTouchEnabled(*d.touchable);
    w->setTag(d.tag);
    w->setName(d.name);

    Node* into = w.get();
    // Children of a scroll view go into its inner container, not into the view itself.
    if (auto* s = dynamic_cast<ScrollView*>(w.get())) into = s->innerContainer();
    auto* pages = dynamic_cast<PageView*>(w.get());
    // Each child is built complete with its own children before it is attached. For a page view
    // the order here becomes the page index, z is not used, and addPage replaces the child's
    // anchor, size and position.
    for (const auto& c : d.children) {
        RefPtr<Widget> child = build(c);
        if (pages)
            pages->addPage(static_cast<Panel*>(child.get())); // the parser allows only panels as pages
        else
            into->addChild(child.get(), c.z);
    }
    return w;
}

} // namespace

Layout parseLayout(std::string_view json, const std::string& source) {
    std::string error;
    std::optional<detail::LayoutDesc> desc = detail::parseLayoutDesc(json, error);
    if (!desc) {
        log::warn("layout: %s: %s", source.c_str(), error.c_str());
        return {};
    }
    // A root without a size takes the layout's. This has to precede build, which reads root.size.
    if (!desc->root.size && desc->size) desc->root.size = desc->size;
    Layout out;
    out.root = build(desc->root);
    out.animations = std::move(desc->animations);
    return out;
}

Layout readLayout(const std::string& file) {
    // Refused names stop here, before the file lookup.
    if (!path::isSafeAssetName(file)) {
        log::warn("layout: %s: refused file name (outside the asset root)", file.c_str());
        return {};
    }
    std::string full = files().fullPath(file);
    if (full.empty()) {
        log::warn("layout: %s: missing file", file.c_str());
        return {};
    }
    auto bytes = readFile(full);
    if (!bytes) {
        log::warn("layout: %s: cannot read the file", file.c_str());
        return {};
    }
    // The limit is checked after reading but before parsing; a file of exactly kMaxLayoutBytes is
    // accepted.
    if (bytes->size() > detail::kMaxLayoutBytes) {
        log::warn("layout: %s: file too large (%zu bytes)", file.c_str(), bytes->size());
        return {};
    }
    // The view points into bytes, which must stay alive during the parse. The length is passed
    // along, so the data needs no terminating zero.
    return parseLayout(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
}

} // namespace engine
