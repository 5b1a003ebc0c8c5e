// The scene graph's element. A node has a place in its parent (position of its
// anchor point, scale, rotation), a content box, visibility, opacity and
// colour, and an ordered list of children that it holds strongly.
//
// Coordinates are points, y up. Rotation is in degrees, clockwise on screen.
// Children are drawn in (z-order, arrival) order: equal z keeps the order in
// which they were added (or last reordered); z < 0 draws before the parent.
// Opacity cascades: a node is drawn with its opacity times its ancestors'.
//
// Lifecycle: a node is "running" while it is in the tree of the running scene.
// Actions and schedules of a node that is not running are paused; they resume
// when it enters. Removing a node with cleanup stops its actions and schedules.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/scene/color.h"

namespace engine {

class Action;
class Renderer;
struct Touch;

class Node : public Ref {
public:
    void visitState(StateArchive& a) override;
    // The process-wide arrival counter, for snapshots of a running game.
    static void visitClassState(StateArchive& a);
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The kind shown by the node dump ("Node", "Sprite", "Label" ...).
    virtual const char* kind() const { return "Node"; }
    // Extra words for the node dump (a label's text, a sprite's frame).
    virtual std::string describe() const { return {}; }

    // ---- geometry -------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }

    // Normalised: (0, 0) bottom-left of the content box, (1, 1) top-right.
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }

    Size contentSize() const { return size_; }
    virtual void setContentSize(Size s);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // scaleX; meaningful when both are equal.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }

    float rotation() const { return rotation_; }
    void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // 0..255; values outside are clamped.
    int opacity() const { return opacity_; }
    void setOpacity(int o);
    // Opacity as drawn: own opacity times the ancestors', 0..255.
    int displayedOpacity() const;
    Color3 color() const { return color_; }
    void setColor(Color3 c) { color_ = c; }

    int zOrder() const { return z_; }
    // Same as parent()->reorderChild(this, z) when there is a parent.
    void setZOrder(int z);
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // ---- tree -----------------------------------------------------------
    // A null child, a child that already has a parent, or an ancestor of this
    // node gives a log line and is not added. Without z the child's own z-order
    // is used.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);
    template <class T, class... A>
    void addChild(const RefPtr<T>& child, A&&... a) { addChild(static_cast<Node*>(child.get()), std::forward<A>(a)...); }

    // cleanup = true stops the child's (and its subtree's) actions and schedules.
    // A node that is not a child gives a log line.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The child moves behind the other children of its new z.
    void reorderChild(Node* child, int z);

    // First child (in draw order) with the tag / name; null when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order. Do not keep the reference across changes.
    const std::vector<RefPtr<Node>>& children() const;
    size_t childCount() const { return children_.size(); }
    // Out of range: a log line and null.
    Node* childAt(size_t index) const;
    Node* parent() const { return parent_; }

    // ---- lifecycle ------------------------------------------------------
    bool isRunning() const { return running_; }
    // Overrides must call the base version; it recurses into the children.
    virtual void onEnter();
    virtual void onEntryTransitionFinished();
    virtual void onExitTransitionStarted();
    virtual void onExit();
    // Stops this node's and its subtree's actions and schedules.
    virtual void cleanup();

    // ---- transforms -----------------------------------------------------
    // Node space: origin at the bottom-left of the content box.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The touch's window location in node space.
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // The content box in the parent's space (axis-aligned around a rotated box).
    Rect boundingBox() const;

    // ---- actions (engine/actions) ----------------------------------------
    // The node's action manager owns the action; it runs from the next frame.
    // A null action, or one already running, gives a log line.
    Action* runAction(Action* action);
    template <class T>
    T* runAction(const RefPtr<T>& a) { return runAction(static_cast<Action*>(a.get())) ? a.get() : nullptr; }
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t runningActionCount() const;

    // ---- scheduling (engine/actions/scheduler.h) -------------------------
    // update(dt) every frame, lower priority first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // fn(dt) every `interval` seconds (0: every frame), `times` calls in all
    // (0: until unscheduled); the first call comes after `delay` when it is
    // positive, else after one interval. dt is the time since the previous
    // call. The key names the timer: scheduling a key again replaces it.
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0,
                  unsigned times = 0, float delay = 0);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks(); // timers and the update
    // Pauses / resumes this node's actions and schedules (not its children's).
    void pause();
    void resume();

    // ---- drawing (engine/backend/renderer.h) ----------------------------
    // Draws the subtree: children with z < 0, then draw(), then the rest.
    // parentAlpha is the ancestors' cascaded opacity in 0..1.
    virtual void visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha);
    // Draws this node alone; `world` maps node space to window points, `alpha`
    // is the cascaded opacity in 0..1 (own opacity included).
    virtual void draw(Renderer& r, const AffineTransform& world, float alpha) {}

protected:
    void sortChildren() const;

private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    size_t indexOfChild(const Node* child) const;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    int tag_ = -1;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable bool childrenDirty_ = false;
    Color3 color_;
    uint64_t arrival_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable AffineTransform transform_;
};

} // namespace engine
