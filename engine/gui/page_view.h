// Pages side by side, one shown at a time. Each page is a panel of the
// view's size. A horizontal drag moves the pages; on release the view
// settles on the next page when the drag went past a quarter of a page (the
// previous one the other way), else back on the current one, and then
// reports a turn. scrollToPage moves there and reports a turn too. A turn is
// reported each time the view comes to rest after a touch or scrollToPage,
// even on the page it started from. Anchor (0, 0); touch enabled; clipped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/detail/picture.h"
#include "engine/gui/detail/scroll_motion.h"
#include "engine/gui/panel.h"
#include "engine/gui/widget.h"

namespace engine {

class PageView : public Widget {
public:
    void visitState(StateArchive& a) override;
    using TurnListener = std::function<void(PageView* sender, size_t page)>;

    static RefPtr<PageView> create(Size viewSize = {});
    PageView();
    const char* kind() const override { return "PageView"; }
    std::string describe() const override;

    // The view keeps the page and sizes it to the view. A null page or one
    // with a parent gives a log line.
    void addPage(Panel* page);
    void removePage(Panel* page);
    void removeAllPages();
    size_t pageCount() const { return pages_.size(); }
    // Out of range: a log line and null.
    Panel* page(size_t index) const;

    size_t currentPage() const { return current_; }
    // Animated; reports a turn at rest. Beyond the last page: the last page.
    void scrollToPage(size_t index);
    // At once, without a report.
    void setCurrentPage(size_t index);
    void setTurnListener(TurnListener listener) { turned_ = std::move(listener); }
    bool isMoving() const { return tween_.active(); }

    void setBackgroundPicture(const std::string& picture) { background_.load(picture); }
    void setBackgroundColor(std::optional<Color4> color) { fill_ = color; }

    bool handleTouchBegan(Touch& touch) override;
    void handleTouchMoved(Touch& touch) override;
    void handleTouchEnded(Touch& touch) override;
    void handleTouchCancelled(Touch& touch) override;
    bool isScrollContainer() const override { return true; }
    bool isDraggingContent() const override { return dragging_; }
    bool clipsChildren() const override { return true; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;
    void visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) override;

    static constexpr float kTurnSeconds = 0.25f;

protected:
    void onSizeChanged() override;

private:
    void layoutPages();
    Vec2 offsetOf(size_t page) const;
    void settle(size_t page);
    void step(float dt);
    void reportTurn();

    RefPtr<Panel> inner_;
    std::vector<RefPtr<Panel>> pages_;
    size_t current_ = 0, target_ = 0;
    int touchId_ = -1;
    bool dragging_ = false;
    float start_ = 0, last_ = 0;
    detail::OffsetTween tween_;
    TurnListener turned_;
    detail::Picture background_;
    std::optional<Color4> fill_;
};

} // namespace engine
