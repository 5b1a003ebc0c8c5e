// A scrolling list of cells in one row (horizontal) or one column
// (vertical), filled by a data source. Only the cells that overlap the view
// exist; a cell scrolled out is taken off the container and kept for reuse:
// the data source gets it back from dequeueCell() when it is asked for a cell.
//
// The data source gives the number of cells, each cell's size and the cell
// at an index; the delegate hears of a cell highlighted (a touch went down on
// it), unhighlighted (the touch moved into a drag, ended or was cancelled)
// and touched (a touch began and ended on it without dragging and ended
// inside the view: unhighlighted first, then touched).
//
// Cells are laid out from the start: left to right, or from the top down
// (FillOrder::TopDown, the default) or bottom up. A cell is given its index,
// anchor (0, 0), its place and its size as content size.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/gui/scroll_layer.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<TableViewCell> create();
    TableViewCell();
    const char* kind() const override { return "TableViewCell"; }
    std::string describe() const override;

    // The index the cell shows, npos while it is not in a table.
    size_t index() const { return index_; }
    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    friend class TableView;
    size_t index_ = npos;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of every cell, unless cellSizeForIndex is overridden.
    virtual Size cellSize(TableView* table) { return {}; }
    virtual Size cellSizeForIndex(TableView* table, size_t index) { return cellSize(table); }
    // A new cell, or one from table->dequeueCell(), set up for the index.
    virtual RefPtr<TableViewCell> cellAtIndex(TableView* table, size_t index) = 0;
    virtual size_t numberOfCells(TableView* table) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void cellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void cellHighlighted(TableView* table, TableViewCell* cell) {}
    virtual void cellUnhighlighted(TableView* table, TableViewCell* cell) {}
    // The cell leaves the view and waits for reuse.
    virtual void cellWillRecycle(TableView* table, TableViewCell* cell) {}
};

class TableView : public ScrollLayer {
public:
    void visitState(StateArchive& a) override;
    enum class FillOrder { TopDown, BottomUp };

    // Horizontal by default. The data source is not owned (see setDataSource).
    static RefPtr<TableView> create(TableViewDataSource* source, Size viewSize,
                                    ScrollDirection direction = ScrollDirection::Horizontal);
    TableView();
    ~TableView() override;
    const char* kind() const override { return "TableView"; }
    std::string describe() const override;

    // Not owned: they must outlive the table view or be set to null first.
    void setDataSource(TableViewDataSource* source) { source_ = source; }
    TableViewDataSource* dataSource() const { return source_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* delegate() const { return delegate_; }

    // Horizontal or vertical; Both gives a log line and no change.
    void setDirection(ScrollDirection d) override;
    void setFillOrder(FillOrder order);
    FillOrder fillOrder() const { return order_; }

    // Asks the data source again for the count, the sizes and the visible
    // cells (the shown cells are recycled first). The content offset is kept
    // (within the new ends); the first load starts at the first cell.
    void reloadData();
    // Asks the data source again for one visible cell.
    void updateCellAtIndex(size_t index);
    // A cell waiting for reuse, or null. The caller owns it from here.
    RefPtr<TableViewCell> dequeueCell();

    // The shown cell with the index, or null.
    TableViewCell* cellAtIndex(size_t index) const;
    // Shown cells in index order.
    const std::vector<RefPtr<TableViewCell>>& visibleCells() const { return visible_; }
    size_t numberOfCells() const { return sizes_.empty() ? 0 : sizes_.size() - 1; }
    // The cell's place in the container (which cell the offset shows).
    Rect cellRect(size_t index) const;
    // The cell under a touch that went down and has not become a drag.
    TableViewCell* touchedCell() const { return touched_.get(); }

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

protected:
    void onScrolled() override;
    // Forgets the touched cell without telling the delegate.
    void forgetTouchedCell() { touched_ = nullptr; }
    // The index of the cell at a point of the container, npos when none.
    size_t indexAt(Vec2 containerPoint) const;

private:
    bool horizontal() const { return direction() == ScrollDirection::Horizontal; }
    void layoutCells();
    void placeCell(TableViewCell* cell, size_t index);
    void recycle(size_t visibleSlot);
    void recycleAll();

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    FillOrder order_ = FillOrder::TopDown;
    // sizes_[i] = start of cell i along the direction; sizes_[n] = the total.
    std::vector<float> sizes_;
    std::vector<RefPtr<TableViewCell>> visible_, pool_;
    RefPtr<TableViewCell> touched_;
    bool loaded_ = false, layingOut_ = false;
};

} // namespace engine
