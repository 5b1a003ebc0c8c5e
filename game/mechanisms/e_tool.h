// eTool: the base of the pick-up items (keys and tool items). An item bobs
// in its place with its glow (`effect`); the hero's touch sends it flying
// (state 1) and the end of the flight is the item's own actionOver. Keys are
// also drawn to the hero while he carries the magnet.
#pragma once

#include "game/actors/origin.h"

class ToolNode;

class eTool : public Origin {
public:
    // The bobbing step 0.08, no glow yet.
    explicit eTool(GameScene* scene);
    const char* kind() const override { return "eTool"; }

    // dead: glow removed, trigger fired, removed. Else bobbing (state 0),
    // the magnet's pull (keys), the glow following.
    int logic(float dt) override;

protected:
    // A tool item's set-up: its picture (anchor (0, 0), its size), the role
    // batch at z-order 10, `objects` and `collisions`.
    void setUpItem(int kind, const char* frame);
    // A glow from `frame` running `animation` for ever, anchored at (0, 0),
    // at (480, 320) until the first frame places it; on the role batch or
    // on the level layer at z-order z.
    void addGlow(const char* frame, const char* animation, bool onRoleBatch, int z);
    // The end of a tool item's flight: hidden (when asked), one tool added to
    // the running level, selected when asked, and the strip redrawn.
    ToolNode* addToStrip(int tool, bool hide, bool select);
    // A tutorial step pointing at the tool strip.
    void showStripStep(int step);
    // A tip of the progress table is shown: in memory and stored.
    static void recordTip(int index, const char* tipname);
    // Only the stored row (the memory flag stays as it is).
    static void storeTipRow(const char* tipname);
};
