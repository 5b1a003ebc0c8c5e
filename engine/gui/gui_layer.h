// A layer holding widgets: layouts loaded from files and widgets made in
// code. It takes touches with its own priority (Layer::setTouchPriority) and
// claims a touch only when it begins on a widget that takes touches (touch
// enabled, enabled, shown); other touches go on to the handlers after it.
// A claimed touch goes to that widget alone, and to the scroll and page views
// around it, which take it over once it becomes a drag.
//
// Touch enabled from creation (priority 0, swallowing). Widgets animate and
// scroll on their own; scheduling the layer's update is not needed for them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/gui/layout_animation.h"
#include "engine/gui/layout_reader.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"

namespace engine {

class GuiLayer : public Layer {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<GuiLayer> create();
    // A layer showing the layout; null (and one log line) when the file is
    // missing or malformed.
    static RefPtr<GuiLayer> createFromLayout(const std::string& file);
    GuiLayer();
    ~GuiLayer() override;
    const char* kind() const override { return "GuiLayer"; }

    // Adds the layout's root widget (z 0) and makes its animations playable.
    // Returns the root, or null (one log line from the reader) when the file
    // is missing or malformed. Animations of a later layout replace earlier
    // ones of the same name.
    Widget* addLayout(const std::string& file);
    Widget* addLayout(Layout layout);
    void addWidget(Widget* widget, int z = 0);
    template <class T>
    void addWidget(const RefPtr<T>& widget, int z = 0) { addWidget(static_cast<Widget*>(widget.get()), z); }

    // The first widget with the name, depth-first through the layer's tree.
    // None (or, for the typed form, one of another kind) gives a log line and
    // null; use findWidgetIn(layer, name) to probe silently.
    Widget* widget(const std::string& name);
    template <class T>
    T* widget(const std::string& name) {
        Widget* w = widget(name);
        if (!w) return nullptr;
        T* t = dynamic_cast<T*>(w);
        if (!t) wrongKind(name, w);
        return t;
    }

    // ---- animations ------------------------------------------------------------
    bool hasAnimation(const std::string& name) const;
    // Starts (or restarts) the animation on the widgets its tracks name.
    // Unknown names give a log line and false.
    bool playAnimation(const std::string& name);
    void stopAnimation(const std::string& name);
    void stopAllAnimations();
    // True while one of its tracks still runs (a looping one until stopped).
    bool isAnimationPlaying(const std::string& name) const;

    // ---- touches ---------------------------------------------------------------
    // The widget a touch beginning at the window point would go to, or null.
    Widget* widgetAt(Vec2 windowPoint);
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    // Touches held on the layer's widgets are cancelled when it leaves the stage.
    void onExit() override;

private:
    struct Tracked {
        RefPtr<Widget> target;
        std::vector<RefPtr<Widget>> containers; // scroll and page views around it, innermost first
        void visitState(StateArchive& a) {
            a.field("target", target);
            a.field("containers", containers);
        }
    };
    void wrongKind(const std::string& name, Widget* w) const;
    bool holds(const Node* n) const;
    void finish(Touch& touch, bool cancelled);

    std::map<int, Tracked> touches_;
    std::map<std::string, LayoutAnimation> animations_;
    std::map<std::string, std::vector<RefPtr<Action>>> playing_;
};

} // namespace engine
