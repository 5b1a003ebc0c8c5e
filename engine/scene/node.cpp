/*
 * Keeps the scene graph's tree, lifecycle and drawing order, and ties each node to the director's
 * action manager and scheduler. Setters only mark cached results stale: the matrix is rebuilt when
 * next asked for, and the child list is sorted when next read in draw order or visited. Insertion
 * and removal funnel through insertChild and detachChild, which also fire the enter and exit
 * callbacks when the parent is running. Those callbacks may edit the tree, so the code around them
 * holds references, walks copies and checks parentage again. Parents hold children strongly, while
 * the link back up is a raw pointer.
 */
#include "engine/scene/node.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/director/director.h"

namespace engine {

namespace {
// Arrival stamps break z ties; one counter for the process keeps them unique.
uint64_t g_arrival = 0;
} // namespace

RefPtr<Node> Node::create() { return make<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node when someone else holds a reference, so its raw parent pointer
    // is cleared rather than left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
    // Without stop(): subclass parts of this node are already gone.
    Director& d = director();
    d.actionManager().forget(this);
    d.scheduler().forget(this);
}

// ---- geometry -------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    transformDirty_ = true;
}

// The size matters to the matrix because the anchor is a fraction of it: with anchor (0.5, 0.5),
// growing the width by 10 shifts the origin by 5 points before scaling.
void Node::setContentSize(Size s) {
    size_ = s;
    transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// Clamping comes before the narrowing cast; without it 300 would wrap to 44 instead of becoming
// 255.
void Node::setOpacity(int o) { opacity_ = static_cast<uint8_t>(std::clamp(o, 0, 255)); }

// Multiplies fractions up the parent chain and rounds once at the end: 128 under a parent at 128
// gives about 0.252, which is shown as 64.
int Node::displayedOpacity() const {
    float a = opacity_ / 255.0f;
    for (const Node* p = parent_; p; p = p->parent_) a *= p->opacity_ / 255.0f;
    return static_cast<int>(std::lround(a * 255.0f));
}

// With a parent the change goes through reorderChild, because the parent's list must be marked for
// sorting and the node needs a fresh arrival stamp.
void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

// ---- tree -----------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->z_);
    else log::warn("node: addChild with a null child");
}

void Node::addChild(Node* child, int z) { insertChild(child, z); }

void Node::addChild(Node* child, int z, int tag) {
    // The tag is set before insertion so that an onEnter fired by insertChild already sees it. A
    // child that has a parent keeps its old tag, since insertChild will refuse it.
    if (child && !child->parent_) child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (child && !child->parent_) child->name_ = name;
    insertChild(child, z);
}

// All addChild overloads end here. The checks come before any change to the list, so a refused
// child leaves this node's children untouched.
void Node::insertChild(Node* child, int z) {
    if (!child) {
        log::warn("node: addChild with a null child");
        return;
    }
    if (child->parent_) {
        log::warn("node: addChild of a %s that already has a parent", child->kind());
        return;
    }
    // The walk starts at this node itself, so adding a node to itself is refused as well; a cycle
    // would make the upward and downward walks endless.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log::warn("node: addChild would make a %s its own ancestor", child->kind());
            return;
        }
    }
    children_.emplace_back(child);
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = ++g_arrival;
    childrenDirty_ = true;
    if (running_) {
        // onEnter may remove the child again, so a reference keeps it alive, and the second
        // callback is sent only if it is still here and this node is still running.
        RefPtr<Node> keep(child);
        child->onEnter();
        if (child->parent_ == this && running_) child->onEntryTransitionFinished();
    }
}

// Searches the list as stored, without sorting, so an index is valid only until the next sort or
// change. The largest size_t value means not found.
size_t Node::indexOfChild(const Node* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    return static_cast<size_t>(-1);
}

// The local reference keeps the child alive through its callbacks and the erase. The exit
// callbacks and cleanup run while parent_ is still set, so they can still reach the parent.
void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];
    if (running_) {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the child list; find it again.
    size_t i = indexOfChild(child.get());
    // A callback has already detached the child, so there is nothing left to erase.
    if (i == static_cast<size_t>(-1)) return;
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        log::warn("node: removeChild with a null child");
        return;
    }
    size_t i = indexOfChild(child);
    if (i == static_cast<size_t>(-1)) {
        log::warn("node: removeChild of a %s that is not a child", child->kind());
        return;
    }
    detachChild(i, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* c = getChildByTag(tag);
    if (!c) {
        log::warn("node: removeChildByTag(%d): no such child", tag);
        return;
    }
    removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Removal callbacks can change the list, so a copy is walked and each entry looked up again.
    // Children added meanwhile are not in the copy and stay.
    auto snapshot = children_;
    for (auto& c : snapshot) {
        size_t i = indexOfChild(c.get());
        if (i != static_cast<size_t>(-1)) detachChild(i, cleanup);
    }
}

// If the parent held the last reference, this node is destroyed before the call returns, so a
// caller must not touch it afterwards without holding its own.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) {
        log::warn("node: reorderChild of a node that is not a child");
        return;
    }
    child->z_ = z;
    // A new stamp is given even when z stays the same: siblings stamped 1, 2, 3 with equal z
    // become 2, 3, 4 after the first is reordered, so it is now drawn last.
    child->arrival_ = ++g_arrival;
    childrenDirty_ = true;
}

// Const because it only reorders mutable storage. std::sort does not keep equal elements in order,
// but the unique stamps mean that no two siblings compare equal.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    auto before = [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    };
    if (!std::is_sorted(children_.begin(), children_.end(), before))
        std::sort(children_.begin(), children_.end(), before);
}

const std::vector<RefPtr<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children())
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::childAt(size_t index) const {
    if (index >= children_.size()) {
        log::warn("node: child index %zu out of range (%zu children)", index, children_.size());
        return nullptr;
    }
    return children()[index].get();
}

// ---- lifecycle ------------------------------------------------------------
// Children are walked over a copy: a callback may add or remove siblings.

void Node::onEnter() {
    // The flag is set before the children are walked, so a child added by a callback is entered by
    // insertChild. It is missing from the copy and is therefore not entered twice.
    running_ = true;
    resume();
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onEnter();
}

void Node::onEntryTransitionFinished() {
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onEntryTransitionFinished();
}

void Node::onExitTransitionStarted() {
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onExitTransitionStarted();
}

// Mirrors onEnter: the flag drops before the children exit, so a node added by one of their
// callbacks is not entered into a tree that is leaving.
void Node::onExit() {
    pause();
    running_ = false;
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto snapshot = children_;
    // Unlike the lifecycle walks this has no parent check, so every child in the copy is cleaned
    // up even if it was detached on the way.
    for (auto& c : snapshot) c->cleanup();
}

// ---- transforms -----------------------------------------------------------

const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    transformDirty_ = false;
    float a = scaleX_, b = 0, c = 0, d = scaleY_;
    if (rotation_ != 0) {
        // The angle is negated because positive degrees turn clockwise while cos and sin assume
        // counter-clockwise with y up. At 90 degrees the x axis maps to (0, -1), pointing down.
        float r = -rotation_ * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        a = cs * scaleX_;
        b = sn * scaleX_;
        c = -sn * scaleY_;
        d = cs * scaleY_;
    }
    Vec2 ap = anchorPointInPoints();
    // The translation is chosen so that the anchor lands on position_. For size 100x50, anchor
    // (0.5, 0.5), scale 2 and position (200, 100), the anchor is (50, 25) and the origin goes to
    // (100, 50).
    transform_ = {a, b, c, d, position_.x - (a * ap.x + c * ap.y), position_.y - (b * ap.x + d * ap.y)};
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's matrix is multiplied on the left, so a point passes through the node's own
    // transform first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location); }

Rect Node::boundingBox() const { return nodeToParentTransform().applyRect(Rect({0, 0}, size_)); }

// ---- actions --------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log::warn("node: runAction with a null action");
        return nullptr;
    }
    // A node that is not running hands its action over as paused; onEnter resumes it later. Null
    // is returned when the manager does not take the action.
    return director().actionManager().run(action, this, !running_) ? action : nullptr;
}

void Node::stopAllActions() { director().actionManager().stopAll(this); }
void Node::stopAction(Action* action) { director().actionManager().stop(action); }
void Node::stopActionByTag(int tag) { director().actionManager().stopByTag(this, tag); }
Action* Node::getActionByTag(int tag) const { return director().actionManager().getByTag(this, tag); }
size_t Node::runningActionCount() const { return director().actionManager().runningCount(this); }

// ---- scheduling -----------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    Scheduler& s = director().scheduler();
    // Pausing the target first keeps the new schedule from ticking until onEnter calls resume.
    if (!running_) s.pauseTarget(this);
    s.scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() { director().scheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned times,
                    float delay) {
    Scheduler& s = director().scheduler();
    if (!running_) s.pauseTarget(this);
    s.schedule(this, key, std::move(fn), interval, times, delay);
}

void Node::unschedule(const std::string& key) { director().scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return director().scheduler().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { director().scheduler().unscheduleAll(this); }

void Node::pause() {
    Director& d = director();
    d.scheduler().pauseTarget(this);
    d.actionManager().pauseTarget(this);
}

void Node::resume() {
    Director& d = director();
    d.scheduler().resumeTarget(this);
    d.actionManager().resumeTarget(this);
}

// ---- drawing --------------------------------------------------------------

void Node::visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) {
    // An invisible node hides its whole subtree, since the children are reached only through this
    // call.
    if (!visible_) return;
    AffineTransform world = parentWorld * nodeToParentTransform();
    float alpha = parentAlpha * (opacity_ / 255.0f);
    if (children_.empty()) {
        draw(r, world, alpha);
        return;
    }
    // Sorting puts negative z first, so one index splits the list: with z values -1, 0, 2 the
    // first loop stops at 1, the node draws itself, and the second loop goes on from there.
    sortChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world, alpha);
    draw(r, world, alpha);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world, alpha);
}

void Node::visitState(StateArchive& a) {
    Ref::visitState(a);
    a.field("position", position_);
    a.field("anchor", anchor_);
    a.field("size", size_);
    a.field("scaleX", scaleX_);
    a.field("scaleY", scaleY_);
    a.field("rotation", rotation_);
    a.field("z", z_);
    a.field("tag", tag_);
    a.field("opacity", opacity_);
    a.field("visible", visible_);
    a.field("running", running_);
    // The stale flags are archived beside the matrix and the list they describe; a cached matrix
    // without its flag could be taken for current.
    a.field("transformDirty", transformDirty_);
    a.field("childrenDirty", childrenDirty_);
    a.field("color", color_);
    a.field("arrival", arrival_);
    a.field("name", name_);
    a.field("parent", parent_);
    a.field("children", children_);
    a.field("transform", transform_);
}

// The counter belongs with the nodes' arrival values: new stamps sort behind existing ones only
// while it is not below them.
void Node::visitClassState(StateArchive& a) { a.field("Node::arrival", g_arrival); }

} // namespace engine
