#include "engine/gui/table_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gui_test_support.h"

using namespace engine;

namespace {

// Counts the cells it makes and checks that every reused cell was recycled.
struct Cells : TableViewDataSource, TableViewDelegate {
    size_t count = 30;
    Size cell{70, 70};
    int created = 0, reused = 0;
    std::set<const TableViewCell*> recycled;
    std::vector<std::string> events;

    Size cellSize(TableView*) override { return cell; }
    size_t numberOfCells(TableView*) override { return count; }
    RefPtr<TableViewCell> cellAtIndex(TableView* table, size_t index) override {
        RefPtr<TableViewCell> c = table->dequeueCell();
        if (c) {
            ++reused;
            EXPECT_EQ(recycled.count(c.get()), 1u) << "a dequeued cell that was never scrolled out";
            EXPECT_EQ(c->parent(), nullptr);
        } else {
            c = TableViewCell::create();
            ++created;
        }
        c->setTag(static_cast<int>(index));
        return c;
    }
    void cellTouched(TableView*, TableViewCell* c) override { events.push_back("touched " + std::to_string(c->index())); }
    void cellHighlighted(TableView*, TableViewCell* c) override { events.push_back("high " + std::to_string(c->index())); }
    void cellUnhighlighted(TableView*, TableViewCell* c) override { events.push_back("low " + std::to_string(c->index())); }
    void cellWillRecycle(TableView*, TableViewCell* c) override { recycled.insert(c); }
    std::string str() const {
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : ", ") + e;
        return s;
    }
};

class TableViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        table = TableView::create(&cells, {640, 80});
        table->setDelegate(&cells);
        table->setPosition(100, 500);
        scene->addChild(table);
    }
    void TearDown() override {
        table = nullptr;
        GuiTest::TearDown();
    }
    // The indices of the cells that overlap the view at the current offset.
    std::vector<size_t> expectedVisible() const {
        std::vector<size_t> v;
        float left = -table->contentOffset().x, right = left + 640;
        for (size_t i = 0; i < cells.count; ++i) {
            float a = static_cast<float>(i) * cells.cell.width, b = a + cells.cell.width;
            if (b > left && a < right) v.push_back(i);
        }
        return v;
    }
    // Offsets of the frames after a fling, until the content is at rest.
    static std::vector<float> fling(TableView* t) {
        drag({500, 540}, {400, 540}, 5);
        std::vector<float> xs;
        for (int i = 0; i < 200 && (t->isDecelerating() || t->isAnimating()); ++i) {
            tick();
            xs.push_back(t->contentOffset().x);
        }
        return xs;
    }
    std::vector<size_t> shown() const {
        std::vector<size_t> v;
        for (const auto& c : table->visibleCells()) v.push_back(c->index());
        return v;
    }

    Cells cells;
    RefPtr<TableView> table;
};

TEST_F(TableViewTest, ScrollingReusesCellsAndMakesNoMoreThanFitPlusOne) {
    // At most ceil(640 / 70) = 10 cells fit, 11 when both ends are cut.
    const size_t fit = static_cast<size_t>(std::ceil(640.0 / 70.0));
    EXPECT_EQ(shown(), expectedVisible());
    EXPECT_EQ(cells.created, 10);
    // Across the whole strip and back, in steps that cut cells at both ends.
    Vec2 lo = table->minContainerOffset();
    ASSERT_EQ(lo, Vec2(640 - 30 * 70, 0));
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k <= 209; ++k) {
            float x = pass == 0 ? -7.0f * static_cast<float>(k) : lo.x + 7.0f * static_cast<float>(k);
            table->setContentOffset({std::max(x, lo.x), 0});
            ASSERT_EQ(shown(), expectedVisible()) << "offset " << x;
            ASSERT_EQ(table->container()->childCount(), table->visibleCells().size());
            for (const auto& c : table->visibleCells()) {
                EXPECT_EQ(c->tag(), static_cast<int>(c->index())); // the data source set it up for its index
                EXPECT_EQ(c->position(), Vec2(static_cast<float>(c->index()) * 70, 0));
            }
        }
    }
    EXPECT_LE(cells.created, static_cast<int>(fit) + 1);
    // Each of the 30 cells was shown on the way there and 20 again on the way
    // back: all but the few made came from the pool.
    EXPECT_GE(cells.created + cells.reused, 50);
}

TEST_F(TableViewTest, ReloadKeepsTheOffset) {
    table->setContentOffset({-500, 0});
    int made = cells.created;
    table->reloadData();
    EXPECT_EQ(table->contentOffset(), Vec2(-500, 0));
    EXPECT_EQ(shown(), expectedVisible());
    EXPECT_EQ(shown().front(), 7u);
    EXPECT_EQ(cells.created, made); // the shown cells came back from the pool

    cells.count = 10; // content 700 wide: the offset can go down to -60 only
    table->reloadData();
    EXPECT_EQ(table->contentOffset(), Vec2(-60, 0));
    EXPECT_EQ(shown(), expectedVisible());
    cells.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_EQ(table->container()->childCount(), 0u);
}

TEST_F(TableViewTest, VerticalTablesFillFromTheTop) {
    cells.count = 10;
    cells.cell = {200, 100};
    auto column = TableView::create(&cells, {200, 300}, ScrollDirection::Vertical);
    column->setDelegate(&cells);
    column->setPosition(600, 100);
    scene->addChild(column);
    ASSERT_EQ(column->visibleCells().size(), 3u);
    EXPECT_EQ(column->contentOffset(), Vec2(0, 300 - 1000));
    TableViewCell* first = column->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->convertToWorldSpace({0, 100}), Vec2(600, 400)); // its top edge at the view's top
    column->setContentOffset({0, 0}); // the far end
    EXPECT_NE(column->cellAtIndex(9), nullptr);
    EXPECT_EQ(column->cellAtIndex(0), nullptr);
    column->setFillOrder(TableView::FillOrder::BottomUp);
    EXPECT_EQ(column->cellAtIndex(0)->position(), Vec2(0, 0));
}

TEST_F(TableViewTest, TouchesReachTheDelegate) {
    tap(100 + 35, 540); // cell 0
    EXPECT_EQ(cells.str(), "high 0, low 0, touched 0");
    cells.events.clear();
    drag({100 + 300, 540}, {100 + 200, 540}, 5); // a drag: no touch for the cell
    EXPECT_EQ(cells.str(), "high 4, low 4");
    EXPECT_EQ(table->contentOffset(), Vec2(-80, 0)); // the move past the threshold only starts the drag
    cells.events.clear();
    began(100 + 300, 540);
    touches().cancelled(0, {100 + 300, 540});
    EXPECT_EQ(cells.str(), "high 5, low 5");
}

// The level's own handler comes first and offers the touch to the strip:
// the strip claims it once and then gets it again from the dispatcher.
TEST_F(TableViewTest, ATouchOfferedFirstByAnotherHandlerIsNotCountedTwice) {
    struct Level : Layer {
        TableView* strip = nullptr;
        int mine = 0;
        bool onTouchBegan(Touch& t) override {
            if (strip->onTouchBegan(t)) return false;
            ++mine;
            return true;
        }
    };
    auto level = make<Level>();
    level->strip = table.get();
    level->setTouchEnabled(true);
    level->setTouchPriority(-127);
    scene->addChild(level);
    tap(100 + 35, 540);
    EXPECT_EQ(cells.str(), "high 0, low 0, touched 0");
    EXPECT_EQ(level->mine, 0);
    tap(100 + 35, 300); // outside the strip
    EXPECT_EQ(level->mine, 1);
    EXPECT_EQ(cells.events.size(), 3u);
}

TEST_F(TableViewTest, AFlingDeceleratesFrameByFrame) {
    std::vector<float> xs = fling(table.get());
    ASSERT_GT(xs.size(), 50u);
    // -80 after the drag, then the last move (-20) shrinking by 5 % a frame.
    EXPECT_FLOAT_EQ(xs[0], -100);
    EXPECT_FLOAT_EQ(xs[1], -119);
    EXPECT_FLOAT_EQ(xs[2], -119 - 18.05f);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i], xs[i - 1]);
    EXPECT_FALSE(table->isDecelerating());
    // The same gesture gives the same frames.
    table->setContentOffset({0, 0});
    EXPECT_EQ(fling(table.get()), xs);
}

// A strip that comes to rest on multiples of 100 after a fling, and only
// reports a cell touch when the release is inside its bounding box.
class SnappingStrip : public TableView {
public:
    int ended = 0;
    void decelerateStep(float dt) override {
        TableView::decelerateStep(dt);
        if (!isDecelerating() && !isAnimating()) {
            int x = static_cast<int>(contentOffset().x);
            if (x % 100 != 0) setContentOffset({static_cast<float>((x - 50) / 100 * 100), contentOffset().y});
        }
    }
    void onDecelerationEnded() override { ++ended; }
    void onTouchEnded(Touch& t) override {
        if (touchedCell() && boundingBox().containsPoint(parent()->convertToNodeSpace(t.location))) {
            delegate()->cellUnhighlighted(this, touchedCell());
            delegate()->cellTouched(this, touchedCell());
        }
        forgetTouchedCell();
        ScrollLayer::onTouchEnded(t);
    }
};

TEST_F(TableViewTest, SubclassesOverrideTheDecelerationAndTouchEnd) {
    table->removeFromParent();
    auto strip = make<SnappingStrip>();
    strip->setViewSize({640, 80});
    strip->setDataSource(&cells);
    strip->setDelegate(&cells);
    strip->reloadData();
    strip->setPosition(100, 500);
    scene->addChild(strip);
    std::vector<float> xs = fling(strip.get());
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(strip->ended, 1);
    EXPECT_EQ(static_cast<int>(strip->contentOffset().x) % 100, 0);
    EXPECT_LT(strip->contentOffset().x, -100);
    cells.events.clear();
    tap(100 + 35, 540);
    EXPECT_FALSE(cells.events.empty());
    EXPECT_EQ(cells.events.back().rfind("touched ", 0), 0u);
}

} // namespace
