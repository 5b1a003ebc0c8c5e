/*
 * Shows only the cells that overlap the view and pools the others for reuse. reloadData() turns
 * the source's cell sizes into running sums in sizes_; scrolling then reaches layoutCells()
 * through onScrolled(), which searches those sums for the visible range, recycles cells outside it
 * and asks the source for the missing ones. Recycled cells wait in pool_ for dequeueCell(), and
 * visible_ stays sorted by index. touched_ holds the highlighted cell until the touch becomes a
 * drag, ends or is cancelled, or the cell is recycled.
 */
#include "engine/gui/table_view.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr size_t kMaxPool = 32;
}

RefPtr<TableViewCell> TableViewCell::create() { return make<TableViewCell>(); }

TableViewCell::TableViewCell() { setAnchorPoint({0, 0}); }

std::string TableViewCell::describe() const {
    return index_ == npos ? "index=none" : "index=" + std::to_string(index_);
}

RefPtr<TableView> TableView::create(TableViewDataSource* source, Size viewSize, ScrollDirection direction) {
    auto t = make<TableView>();
    t->setViewSize(viewSize);
    t->setDirection(direction);
    t->setDataSource(source);
    t->reloadData();
    return t;
}

// The base starts with Both, which setDirection() here refuses, so one direction is set from the
// beginning.
TableView::TableView() { ScrollLayer::setDirection(ScrollDirection::Horizontal); }

TableView::~TableView() = default;

std::string TableView::describe() const {
    return ScrollLayer::describe() + " cells=" + std::to_string(numberOfCells()) +
           " shown=" + std::to_string(visible_.size());
}

void TableView::setDirection(ScrollDirection d) {
    if (d == ScrollDirection::Both) {
        log::warn("table: a table view scrolls one way only");
        return;
    }
    if (d == direction()) return;
    ScrollLayer::setDirection(d);
    if (loaded_) reloadData();
}

void TableView::setFillOrder(FillOrder order) {
    if (order == order_) return;
    order_ = order;
    if (loaded_) reloadData();
}

// ---- data -------------------------------------------------------------------

void TableView::reloadData() {
    // A reload from inside the source's callback would replace sizes_ and visible_ under the loop
    // in layoutCells().
    if (layingOut_) {
        log::warn("table: reloadData while the table asks for cells");
        return;
    }
    touched_ = nullptr;
    recycleAll();
    size_t n = source_ ? source_->numberOfCells(this) : 0;
    // Cell i spans sizes_[i] to sizes_[i + 1]: sizes 50, 30 and 20 give 0, 50, 80, 100. The
    // leading 0 is there even with no cells, so back() is valid after a load.
    sizes_.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        Size s = source_->cellSizeForIndex(this, i);
        float along = horizontal() ? s.width : s.height;
        // Counting a negative, infinite or NaN size as 0 keeps the sums from falling, which the
        // binary searches need.
        sizes_[i + 1] = sizes_[i] + (along > 0 && std::isfinite(along) ? along : 0);
    }
    Size view = viewSize();
    // Read before setContainerSize(), which can clamp the offset.
    Vec2 kept = contentOffset();
    if (horizontal())
        setContainerSize({sizes_[n], view.height});
    else
        setContainerSize({view.width, sizes_[n]});
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 start{hi.x, order_ == FillOrder::TopDown || horizontal() ? lo.y : hi.y};
    Vec2 offset = loaded_ ? Vec2{std::clamp(kept.x, lo.x, hi.x), std::clamp(kept.y, lo.y, hi.y)} : start;
    // Set first, because onScrolled() lays nothing out until it is true.
    loaded_ = true;
    setContentOffset(offset); // lays out the cells
}

RefPtr<TableViewCell> TableView::dequeueCell() {
    if (pool_.empty()) return nullptr;
    // The last recycled cell comes back first; the pool drops from its other end when full.
    RefPtr<TableViewCell> c = std::move(pool_.back());
    pool_.pop_back();
    return c;
}

void TableView::updateCellAtIndex(size_t index) {
    auto it = std::find_if(visible_.begin(), visible_.end(), [&](const auto& c) { return c->index_ == index; });
    if (it == visible_.end()) return;
    // layoutCells() finds the index missing and asks the source again, which can take this very
    // cell from the pool.
    recycle(static_cast<size_t>(it - visible_.begin()));
    layoutCells();
}

TableViewCell* TableView::cellAtIndex(size_t index) const {
    for (const auto& c : visible_)
        if (c->index_ == index) return c.get();
    return nullptr;
}

Rect TableView::cellRect(size_t index) const {
    if (index >= numberOfCells()) return {};
    float a = sizes_[index], b = sizes_[index + 1];
    Size view = viewSize();
    if (horizontal()) return {a, 0, b - a, view.height};
    if (order_ == FillOrder::BottomUp) return {0, a, view.width, b - a};
    float total = sizes_.back();
    // Top-down rows count from the top while y grows upward: with a total of 100, a first cell of
    // 50 has y = 50.
    return {0, total - b, view.width, b - a};
}

size_t TableView::indexAt(Vec2 p) const {
    size_t n = numberOfCells();
    if (n == 0) return TableViewCell::npos;
    float along = horizontal() ? p.x : order_ == FillOrder::BottomUp ? p.y : sizes_.back() - p.y;
    if (along < 0 || along > sizes_.back()) return TableViewCell::npos;
    // Finds the first cell whose end lies beyond the point, so a shared edge belongs to the later
    // cell: with ends 50, 80, 100, a point at 50 gives index 1. A point at 100 passes them all and
    // falls to the last cell.
    auto it = std::upper_bound(sizes_.begin() + 1, sizes_.end(), along);
    size_t i = static_cast<size_t>(it - (sizes_.begin() + 1));
    return i < n ? i : n - 1;
}

// ---- layout -----------------------------------------------------------------

void TableView::onScrolled() {
    if (loaded_ && !layingOut_) layoutCells();
}

void TableView::placeCell(TableViewCell* cell, size_t index) {
    Rect r = cellRect(index);
    cell->index_ = index;
    cell->setAnchorPoint({0, 0});
    cell->setContentSize(r.size);
    cell->setPosition(r.origin);
}

void TableView::recycle(size_t slot) {
    // Holds the cell through the erase and the removal. The delegate is called while the cell
    // still has its index.
    RefPtr<TableViewCell> c = visible_[slot];
    visible_.erase(visible_.begin() + static_cast<std::ptrdiff_t>(slot));
    if (touched_ == c) touched_ = nullptr;
    if (delegate_) delegate_->cellWillRecycle(this, c.get());
    if (c->parent()) c->removeFromParent(false);
    c->index_ = TableViewCell::npos;
    // A data source that never reuses cells must not make the pool grow
    // without end.
    if (pool_.size() >= kMaxPool) pool_.erase(pool_.begin());
    pool_.push_back(std::move(c));
}

void TableView::recycleAll() {
    while (!visible_.empty()) recycle(visible_.size() - 1);
}

// The cells that overlap the view (touching an edge is not overlapping).
void TableView::layoutCells() {
    layingOut_ = true;
    size_t n = numberOfCells();
    Vec2 o = contentOffset();
    Size view = viewSize();
    float lo, hi; // the visible span along the direction, in cell coordinates
    if (horizontal()) {
        lo = -o.x;
        hi = lo + view.width;
    } else if (order_ == FillOrder::BottomUp) {
        lo = -o.y;
        hi = lo + view.height;
    } else {
        float total = sizes_.back();
        lo = total + o.y - view.height;
        hi = total + o.y;
    }
    // With ends 50, 80, 100 and a span of 40 to 80, the first end past 40 is that of cell 0 and
    // the first start at or past 80 is that of cell 2, so cells 0 and 1 are shown.
    size_t first = static_cast<size_t>(std::upper_bound(sizes_.begin() + 1, sizes_.end(), lo) - (sizes_.begin() + 1));
    size_t last = static_cast<size_t>(std::lower_bound(sizes_.begin(), sizes_.begin() + static_cast<std::ptrdiff_t>(n), hi) -
                                      sizes_.begin());
    if (n == 0) first = last = 0;

    // Backwards, because recycle() erases the slot and shifts those after it.
    for (size_t i = visible_.size(); i > 0; --i) {
        size_t idx = visible_[i - 1]->index_;
        if (idx < first || idx >= last || idx >= n) recycle(i - 1);
    }
    for (size_t i = first; i < last && source_; ++i) {
        if (cellAtIndex(i)) continue;
        RefPtr<TableViewCell> c = source_->cellAtIndex(this, i);
        if (!c) {
            log::warn("table: the data source gave no cell for index %zu", i);
            continue;
        }
        if (c->parent()) {
            log::warn("table: the data source gave a cell that is already shown (index %zu)", i);
            continue;
        }
        placeCell(c.get(), i);
        container()->addChild(c.get());
        // Scrolling back adds lower indexes, so a new cell is inserted in order, not appended.
        auto at = std::lower_bound(visible_.begin(), visible_.end(), i,
                                   [](const RefPtr<TableViewCell>& v, size_t idx) { return v->index_ < idx; });
        visible_.insert(at, c);
    }
    layingOut_ = false;
}

// ---- touches ----------------------------------------------------------------

bool TableView::onTouchBegan(Touch& touch) {
    // Asked before the base records the id; otherwise a new touch would look repeated and
    // highlight nothing.
    bool again = trackedTouch() == touch.id;
    if (!ScrollLayer::onTouchBegan(touch)) return false;
    if (again) return true;
    touched_ = cellAtIndex(indexAt(container()->convertToNodeSpace(touch.location)));
    if (touched_ && delegate_) {
        RefPtr<TableViewCell> keep = touched_;
        delegate_->cellHighlighted(this, keep.get());
    }
    return true;
}

void TableView::onTouchMoved(Touch& touch) {
    // The base decides first whether this counts as a drag; a drag takes the highlight away, so
    // its end reports no touched cell.
    ScrollLayer::onTouchMoved(touch);
    if (!touched_ || !isTouchMoved()) return;
    RefPtr<TableViewCell> c = std::move(touched_);
    touched_ = nullptr;
    if (delegate_) delegate_->cellUnhighlighted(this, c.get());
}

void TableView::onTouchEnded(Touch& touch) {
    // Must come before the base handler, which clears the tracked id.
    if (touch.id == trackedTouch() && touched_) {
        RefPtr<TableViewCell> c = std::move(touched_);
        touched_ = nullptr;
        if (delegate_) {
            RefPtr<TableView> keep(this);
            delegate_->cellUnhighlighted(this, c.get());
            if (containsPoint(touch.location)) delegate_->cellTouched(this, c.get());
        }
    }
    ScrollLayer::onTouchEnded(touch);
}

void TableView::onTouchCancelled(Touch& touch) {
    // A cancelled touch ends the highlight without cellTouched().
    if (touch.id == trackedTouch() && touched_) {
        RefPtr<TableViewCell> c = std::move(touched_);
        touched_ = nullptr;
        if (delegate_) delegate_->cellUnhighlighted(this, c.get());
    }
    ScrollLayer::onTouchCancelled(touch);
}

void TableViewCell::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("index", index_);
}

void TableView::visitState(StateArchive& a) {
    ScrollLayer::visitState(a);
    a.field("source", source_);
    a.field("delegate", delegate_);
    a.field("order", order_);
    a.field("sizes", sizes_);
    a.field("visible", visible_);
    a.field("pool", pool_);
    a.field("touched", touched_);
    a.field("loaded", loaded_);
    a.field("layingOut", layingOut_);
}

} // namespace engine
