/*
 * Hosts widget trees, plays the layouts' animations on them and routes touches to them. A touch
 * goes to the front-most widget that accepts it, while the scroll containers around that widget
 * watch its moves; the first to start dragging takes the touch over and the others are cancelled.
 * Handlers can run code that changes the layer, so the touch methods hold references, work on
 * copies and look map entries up again after calling out.
 */
#include "engine/gui/gui_layer.h"
#include "engine/core/state_archive.h"

#include "engine/core/log.h"
#include "engine/director/director.h"

namespace engine {

RefPtr<GuiLayer> GuiLayer::create() { return make<GuiLayer>(); }

RefPtr<GuiLayer> GuiLayer::createFromLayout(const std::string& file) {
    Layout layout = readLayout(file);
    if (!layout) return nullptr;
    auto g = make<GuiLayer>();
    g->addLayout(std::move(layout));
    return g;
}

GuiLayer::GuiLayer() { setTouchEnabled(true); }

GuiLayer::~GuiLayer() = default;

Widget* GuiLayer::addLayout(const std::string& file) { return addLayout(readLayout(file)); }

Widget* GuiLayer::addLayout(Layout layout) {
    if (!layout) return nullptr;
    for (auto& a : layout.animations) {
        // An animation of the same name may still be playing from an earlier layout, so its
        // actions are stopped before its data is replaced.
        stopAnimation(a.name);
        animations_[a.name] = std::move(a);
    }
    // The raw pointer outlives the layout parameter because the layer's child list holds the root
    // from addChild on.
    Widget* root = layout.root.get();
    addChild(root, 0);
    return root;
}

void GuiLayer::addWidget(Widget* widget, int z) { addChild(widget, z); }

Widget* GuiLayer::widget(const std::string& name) {
    Widget* w = findWidgetIn(this, name);
    if (!w) log::warn("gui: no widget named '%s'", name.c_str());
    return w;
}

void GuiLayer::wrongKind(const std::string& name, Widget* w) const {
    log::warn("gui: widget '%s' is a %s, not the kind asked for", name.c_str(), w->kind());
}

// ---- animations -------------------------------------------------------------

bool GuiLayer::hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }

// Restarts the animation if it is already playing. The result says only that the name is known: it
// is true even when no track finds its widget.
bool GuiLayer::playAnimation(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        log::warn("gui: no animation named '%s'", name.c_str());
        return false;
    }
    stopAnimation(name);
    const LayoutAnimation& a = it->second;
    std::vector<RefPtr<Action>> actions;
    for (const auto& track : a.tracks) {
        Widget* w = findWidgetIn(this, track.widget);
        if (!w) continue; // removed since the layout was loaded
        // Each track gets the duration of the whole animation, not the span of its own keys.
        RefPtr<Action> action = makeTrackAction(track, a.fps, a.duration(), a.loop);
        if (w->runAction(action)) actions.push_back(action);
    }
    playing_[name] = std::move(actions);
    return true;
}

void GuiLayer::stopAnimation(const std::string& name) {
    auto it = playing_.find(name);
    if (it == playing_.end()) return;
    std::vector<RefPtr<Action>> actions = std::move(it->second);
    // name may refer to the very key erased here, as it does when stopAllAnimations calls, so it
    // must not be read after this line. The actions were moved out beforehand for the stops below.
    playing_.erase(it);
    ActionManager& m = director().actionManager();
    for (auto& a : actions)
        if (m.isRunning(a.get())) m.stop(a.get());
}

void GuiLayer::stopAllAnimations() {
    while (!playing_.empty()) stopAnimation(playing_.begin()->first);
}

// An entry stays in playing_ after its actions have run out, so its presence proves nothing and
// the action manager has to be asked.
bool GuiLayer::isAnimationPlaying(const std::string& name) const {
    auto it = playing_.find(name);
    if (it == playing_.end()) return false;
    const ActionManager& m = director().actionManager();
    for (const auto& a : it->second)
        if (m.isRunning(a.get())) return true;
    return false;
}

// ---- touches ----------------------------------------------------------------

namespace {

// Front-most first: the reverse of the draw order (children with z >= 0,
// the node itself, children with z < 0). Hidden subtrees, disabled widgets
// and points outside a clipping view are skipped.
Widget* pick(Node* n, Vec2 p) {
    if (!n->isVisible()) return nullptr;
    auto* w = dynamic_cast<Widget*>(n);
    if (w && !w->isEnabled()) return nullptr;
    if (w && w->clipsChildren() && !w->hitTest(p)) return nullptr;
    const auto& kids = n->children();
    // i is shared by both loops: the first stops at the first child with negative z, and the
    // second goes on from there once the node itself has been tried. This relies on the children
    // being sorted by z.
    size_t i = kids.size();
    for (; i > 0 && kids[i - 1]->zOrder() >= 0; --i)
        if (Widget* hit = pick(kids[i - 1].get(), p)) return hit;
    if (w && w->isTouchEnabled() && w->hitTest(p)) return w;
    for (; i > 0; --i)
        if (Widget* hit = pick(kids[i - 1].get(), p)) return hit;
    return nullptr;
}

} // namespace

Widget* GuiLayer::widgetAt(Vec2 windowPoint) {
    // pick() only descends, so a hidden layer or ancestor has to be ruled out here.
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return nullptr;
    const auto& kids = children();
    for (size_t i = kids.size(); i > 0; --i)
        if (Widget* hit = pick(kids[i - 1].get(), windowPoint)) return hit;
    return nullptr;
}

bool GuiLayer::holds(const Node* n) const {
    for (; n; n = n->parent())
        if (n == this) return true;
    return false;
}

bool GuiLayer::onTouchBegan(Touch& touch) {
    // A touch already tracked is claimed again without a second began call to its widget.
    if (touches_.count(touch.id)) return true;
    RefPtr<Widget> hit(widgetAt(touch.location));
    if (!hit) return false;
    Tracked t;
    // Collects containers from the innermost outwards, an order onTouchMoved relies on. The hit
    // widget is not among them even if it scrolls itself; it is the target.
    for (Node* n = hit->parent(); n && n != this; n = n->parent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isScrollContainer() && w->canTakeTouches()) t.containers.emplace_back(w);
    }
    RefPtr<GuiLayer> keep(this);
    // If the widget declines, nothing is tracked and the containers never hear of the touch.
    if (!hit->handleTouchBegan(touch)) return false;
    t.target = hit;
    std::vector<RefPtr<Widget>> seen;
    for (auto& c : t.containers)
        if (c->handleTouchBegan(touch)) seen.push_back(c);
    t.containers = std::move(seen);
    touches_[touch.id] = std::move(t);
    return true;
}

void GuiLayer::onTouchMoved(Touch& touch) {
    auto it = touches_.find(touch.id);
    if (it == touches_.end()) return;
    RefPtr<GuiLayer> keep(this);
    Tracked t = it->second; // listeners may change the map
    if (t.target && !holds(t.target.get())) {
        // The widget left the layer: it loses the touch.
        t.target->handleTouchCancelled(touch);
        t.target = nullptr;
    }
    if (t.target) t.target->handleTouchMoved(touch);
    // The first view (innermost first) that starts dragging takes the touch;
    // the widget and the other views lose it.
    RefPtr<Widget> taker;
    // The target is asked first, so a scroll view that was touched directly wins over the views
    // around it.
    if (t.target && t.target->isDraggingContent()) taker = t.target;
    for (size_t i = 0; !taker && i < t.containers.size(); ++i) {
        t.containers[i]->handleTouchMoved(touch);
        if (t.containers[i]->isDraggingContent()) taker = t.containers[i];
    }
    if (!taker) {
        // The handlers may have removed the entry or invalidated the iterator, hence the new
        // lookup. Storing the target back records that a widget which left the layer has lost the
        // touch.
        auto again = touches_.find(touch.id);
        if (again != touches_.end()) again->second.target = t.target;
        return;
    }
    if (t.target && t.target != taker) t.target->handleTouchCancelled(touch);
    for (auto& c : t.containers)
        if (c != taker) c->handleTouchCancelled(touch);
    auto again = touches_.find(touch.id);
    // The taker becomes the sole target, so later moves and the end of the touch reach it alone.
    if (again != touches_.end()) again->second = Tracked{taker, {}};
}

void GuiLayer::onTouchEnded(Touch& touch) { finish(touch, false); }
void GuiLayer::onTouchCancelled(Touch& touch) { finish(touch, true); }

void GuiLayer::finish(Touch& touch, bool cancelled) {
    auto it = touches_.find(touch.id);
    if (it == touches_.end()) return;
    RefPtr<GuiLayer> keep(this);
    // Taken out of the map before any handler runs, so code called from one finds the touch
    // already gone and cannot finish it twice.
    Tracked t = std::move(it->second);
    touches_.erase(it);
    if (t.target) {
        if (cancelled || !holds(t.target.get()))
            t.target->handleTouchCancelled(touch);
        else
            t.target->handleTouchEnded(touch);
    }
    for (auto& c : t.containers) {
        if (cancelled)
            c->handleTouchCancelled(touch);
        else
            c->handleTouchEnded(touch);
    }
}

void GuiLayer::onExit() {
    // The map is emptied before the cancel calls for the same reason as in finish(). The touches
    // passed on carry only their id, so handlers get no real location here.
    auto held = std::move(touches_);
    touches_.clear();
    for (auto& [id, t] : held) {
        Touch touch;
        touch.id = id;
        if (t.target) t.target->handleTouchCancelled(touch);
        for (auto& c : t.containers) c->handleTouchCancelled(touch);
    }
    Layer::onExit();
}

void GuiLayer::visitState(StateArchive& a) {
    Layer::visitState(a);
    a.field("touches", touches_);
    // animations_ is the layout's data, read with it and never changed by play.
    a.field("playing", playing_);
}

} // namespace engine
