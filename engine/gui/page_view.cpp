/*
 * Keeps the pages in a row inside one inner panel and shows one of them by shifting that panel.
 * Drags move the panel directly; a release, a cancelled touch and scrollToPage go through settle,
 * which starts a tween that the scheduled step advances. Only at rest does current_ take the new
 * page and the turn get reported. Changes to the pages or the view's size run layoutPages again.
 */
#include "engine/gui/page_view.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/gui/detail/clip.h"

namespace engine {

namespace {
constexpr const char* kStepKey = "gui.pages";
}

RefPtr<PageView> PageView::create(Size viewSize) {
    auto v = make<PageView>();
    v->setContentSize(viewSize);
    return v;
}

PageView::PageView() : inner_(Panel::create()) {
    setAnchorPoint({0, 0});
    setTouchEnabled(true);
    addChild(inner_);
}

std::string PageView::describe() const {
    return "page=" + std::to_string(current_) + "/" + std::to_string(pages_.size());
}

void PageView::addPage(Panel* page) {
    if (!page) {
        log::warn("pages: addPage with a null page");
        return;
    }
    if (page->parent()) {
        log::warn("pages: addPage of a page that already has a parent");
        return;
    }
    pages_.emplace_back(page);
    inner_->addChild(page);
    layoutPages();
}

void PageView::removePage(Panel* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(), [&](const RefPtr<Panel>& p) { return p.get() == page; });
    if (it == pages_.end()) {
        log::warn("pages: removePage of a page that is not in the view");
        return;
    }
    // Keeps the page alive to the end of the function, as erasing and detaching it could drop the
    // last reference.
    RefPtr<Panel> keep = *it;
    pages_.erase(it);
    inner_->removeChild(page);
    // Removing the last of 3 pages while it is current moves current_ from 2 to 1. An empty list
    // needs its own case because size() - 1 would wrap around.
    if (current_ >= pages_.size()) current_ = pages_.empty() ? 0 : pages_.size() - 1;
    // Stopped first because layoutPages places the inner panel only when no tween is active.
    tween_.stop();
    layoutPages();
}

void PageView::removeAllPages() {
    for (auto& p : pages_) inner_->removeChild(p.get());
    pages_.clear();
    current_ = 0;
    tween_.stop();
    layoutPages();
}

Panel* PageView::page(size_t index) const {
    if (index >= pages_.size()) {
        log::warn("pages: page %zu out of range (%zu pages)", index, pages_.size());
        return nullptr;
    }
    return pages_[index].get();
}

void PageView::onSizeChanged() {
    if (inner_) layoutPages();
}

void PageView::layoutPages() {
    Size s = contentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setAnchorPoint({0, 0});
        pages_[i]->setContentSize(s);
        pages_[i]->setPosition(static_cast<float>(i) * s.width, 0);
    }
    inner_->setContentSize({static_cast<float>(pages_.size()) * s.width, s.height});
    if (!tween_.active()) inner_->setPosition(offsetOf(current_));
}

// In a view 300 wide, page 2 rests at x = -600.
Vec2 PageView::offsetOf(size_t page) const { return {-static_cast<float>(page) * contentSize().width, 0}; }

void PageView::setCurrentPage(size_t index) {
    if (pages_.empty()) return;
    current_ = std::min(index, pages_.size() - 1);
    tween_.stop();
    unschedule(kStepKey);
    inner_->setPosition(offsetOf(current_));
}

void PageView::scrollToPage(size_t index) {
    if (pages_.empty()) return;
    settle(std::min(index, pages_.size() - 1));
}

void PageView::settle(size_t page) {
    // target_ holds the destination during the move, while currentPage() still gives the old page.
    target_ = page;
    Vec2 to = offsetOf(page);
    // Already in place: no tween is needed, but the turn is still reported, from within this call.
    if (inner_->position() == to) {
        tween_.stop();
        unschedule(kStepKey);
        current_ = page;
        reportTurn();
        return;
    }
    tween_.start(inner_->position(), to, kTurnSeconds);
    // A running tween is simply aimed anew from the present position, and its callback is kept
    // rather than scheduled twice.
    if (!isScheduled(kStepKey)) schedule(kStepKey, [this](float dt) { step(dt); });
}

void PageView::step(float dt) {
    // removePage and removeAllPages stop the tween but leave the callback scheduled; it ends here
    // without reporting a turn.
    if (!tween_.active()) {
        unschedule(kStepKey);
        return;
    }
    inner_->setPosition(tween_.step(dt));
    if (tween_.active()) return;
    // Unscheduling and updating current_ come before the report, so a listener sees the new page
    // and may call scrollToPage, which can then schedule the callback afresh.
    unschedule(kStepKey);
    current_ = target_;
    reportTurn();
}

void PageView::reportTurn() {
    if (!turned_) return;
    // The listener may release this view or replace turned_; the extra reference and the copy keep
    // both alive through the call.
    RefPtr<PageView> keep(this);
    TurnListener call = turned_;
    call(this, current_);
}

// ---- touches ----------------------------------------------------------------

bool PageView::handleTouchBegan(Touch& touch) {
    // One touch at a time drives the view; a second is refused until the first ends or is
    // cancelled.
    if (touchId_ != -1 && touchId_ != touch.id) return false;
    Widget::handleTouchBegan(touch);
    touchId_ = touch.id;
    dragging_ = false;
    // A touch catches a moving view where it is.
    if (tween_.active()) {
        // current_ still names the page from before the move, and the release is judged from
        // there.
        tween_.stop();
        unschedule(kStepKey);
    }
    // Measured in the view's own space, which stays put while the inner panel moves under the
    // finger.
    start_ = last_ = convertToNodeSpace(touch.location).x;
    return true;
}

void PageView::handleTouchMoved(Touch& touch) {
    if (touch.id != touchId_) return;
    Widget::handleTouchMoved(touch);
    float x = convertToNodeSpace(touch.location).x;
    if (!dragging_) {
        // last_ is not advanced below the threshold, so the first drag step includes the distance
        // already covered.
        if (std::fabs(x - start_) <= detail::kDragThreshold) return;
        dragging_ = true;
    }
    float w = contentSize().width;
    // With 3 pages of width 300 the range is -600 to 0, widened by the bounce margin at both ends.
    // No pages counts as a single stop at 0.
    float minX = -static_cast<float>(pages_.empty() ? 0 : pages_.size() - 1) * w - w * detail::kBounceMargin;
    float maxX = w * detail::kBounceMargin;
    inner_->setPositionX(std::clamp(inner_->positionX() + x - last_, minX, maxX));
    last_ = x;
}

void PageView::handleTouchEnded(Touch& touch) {
    if (touch.id != touchId_) return;
    Widget::handleTouchEnded(touch);
    // Cleared before settle, which may call the listener at once; the listener then finds the view
    // no longer dragging.
    touchId_ = -1;
    dragging_ = false;
    if (pages_.empty()) return;
    // A quarter of a page past a page boundary, counted from the current
    // page, is enough to turn to the next page that way.
    float w = contentSize().width;
    float pos = w > 0 ? -inner_->positionX() / w : 0;
    float cur = static_cast<float>(current_);
    // From page 1, releasing at 1.3 gives ceil(1.05) = 2 and at 1.2 gives ceil(0.95) = 1; the
    // other way, 0.7 gives floor(0.95) = 0 and 0.8 gives 1. The clamp below brings overscroll back
    // to an existing page.
    float page = pos > cur ? std::ceil(pos - 0.25f) : std::floor(pos + 0.25f);
    page = std::clamp(page, 0.0f, static_cast<float>(pages_.size() - 1));
    settle(static_cast<size_t>(page));
}

void PageView::handleTouchCancelled(Touch& touch) {
    if (touch.id != touchId_) return;
    Widget::handleTouchCancelled(touch);
    touchId_ = -1;
    dragging_ = false;
    // However far the drag went, a cancel returns to the current page, and that is reported as a
    // turn too.
    if (!pages_.empty()) settle(current_);
}

void PageView::draw(Renderer& r, const AffineTransform& world, float alpha) {
    drawBackground(r, world, contentSize(), color(), alpha, fill_, background_);
}

void PageView::visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) {
    // Returning before the clip begins keeps beginBoxClip and endClip paired.
    if (!isVisible()) return;
    detail::beginBoxClip(r, parentWorld * nodeToParentTransform(), contentSize());
    Widget::visit(r, parentWorld, parentAlpha);
    r.endClip();
}

void PageView::visitState(StateArchive& a) {
    Widget::visitState(a);
    a.field("inner", inner_);
    a.field("pages", pages_);
    a.field("current", current_);
    a.field("target", target_);
    a.field("touchId", touchId_);
    a.field("dragging", dragging_);
    a.field("start", start_);
    a.field("last", last_);
    a.field("tween", tween_);
    a.field("turned", turned_);
    a.field("background", background_);
    a.field("fill", fill_);
}

} // namespace engine
