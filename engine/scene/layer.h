// A full-window node that can take touches and the back key. Anchor (0, 0),
// content size = window size when created.
//
// Touches: setTouchEnabled(true) registers the layer with the director's touch
// dispatcher while it is running (added on enter, removed on exit), with its
// touch priority (default 0, lower is asked first) and swallow flag (default
// true). Override onTouchBegan (return true to claim) and the others.
// Keys: setKeypadEnabled(true) delivers onBackKey() while running.
#pragma once

#include "engine/director/key_dispatcher.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/scene/node.h"

namespace engine {

class Layer : public Node, public TouchHandler, public KeyHandler {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<Layer> create();
    Layer();
    ~Layer() override;
    const char* kind() const override { return "Layer"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool swallowsTouches() const { return swallows_; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    bool onTouchBegan(Touch& touch) override { return false; }
    void onBackKey() override {}

    void onEnter() override;
    void onExit() override;

private:
    void syncTouch();
    void syncKeys();

    int touchPriority_ = 0;
    bool touchEnabled_ = false;
    bool swallows_ = true;
    bool keypadEnabled_ = false;
};

} // namespace engine
