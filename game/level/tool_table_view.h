// ToolTableView: the level's tool strip, a horizontal table view whose data
// source and delegate are the level scene. It differs from the engine's
// table view in two ways:
// - a tap on a cell counts when the touch ends inside the strip's box in its
//   parent's space (unhighlighted first, then touched);
// - after a fling the content glides on without being clamped and comes to
//   rest on an x offset that is a multiple of 100 (restingX).
#pragma once

#include "engine/gui/table_view.h"

class ToolTableView : public engine::TableView {
public:
    // View size 640 x 80, horizontal, cells from `source` (not owned; the
    // scene clears it before it goes).
    static engine::RefPtr<ToolTableView> create(engine::TableViewDataSource* source,
                                                engine::TableViewDelegate* delegate);
    const char* kind() const override { return "ToolTableView"; }

    void onTouchEnded(engine::Touch& touch) override;

    // Where a fling that stopped at x comes to rest, between the strip's
    // ends minX..maxX: x truncated; if that is no multiple of 100,
    // ((x - 50) / 100) * 100 with the division truncating toward zero
    // (-130 -> -100, -160 -> -200, -30 -> 0). A stop past an end is first
    // brought back to it, and a rest past the far end moves one step in, so
    // the strip never rests showing space beyond its cells.
    static float restingX(float x, float minX, float maxX);

protected:
    void decelerateStep(float dt) override;
};
