/*
 * Ties a node's input registration to its time on stage. Setters store the wish and then sync it
 * with the dispatchers, which takes effect at once on a running layer; otherwise onEnter() applies
 * the stored values later. Leaving the stage or being destroyed removes the registration but, on
 * exit, keeps the settings for the next enter.
 */
#include "engine/scene/layer.h"
#include "engine/core/state_archive.h"

#include "engine/director/director.h"

namespace engine {

RefPtr<Layer> Layer::create() { return make<Layer>(); }

Layer::Layer() { setContentSize(director().windowSize()); }

Layer::~Layer() {
    director().touchDispatcher().remove(this);
    director().keyDispatcher().remove(this);
}

void Layer::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    syncTouch();
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    syncTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    swallows_ = swallows;
    syncTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    keypadEnabled_ = enabled;
    syncKeys();
}

// Also called while already registered, so that add() passes on a new priority or swallow flag.
void Layer::syncTouch() {
    TouchDispatcher& d = director().touchDispatcher();
    if (touchEnabled_ && isRunning())
        d.add(this, touchPriority_, swallows_);
    else
        d.remove(this);
}

void Layer::syncKeys() {
    KeyDispatcher& d = director().keyDispatcher();
    if (keypadEnabled_ && isRunning())
        d.add(this);
    else
        d.remove(this);
}

// The layer registers before its children enter, so that among equal
// priorities a child layer (added later, drawn on top) is asked first.
void Layer::onEnter() {
    Director& d = director();
    // Does not go through syncTouch(), because that tests isRunning() and Node::onEnter() has not
    // run yet.
    if (touchEnabled_) d.touchDispatcher().add(this, touchPriority_, swallows_);
    if (keypadEnabled_) d.keyDispatcher().add(this);
    Node::onEnter();
}

void Layer::onExit() {
    Director& d = director();
    // Removed without looking at the flags, and before Node::onExit() runs.
    d.touchDispatcher().remove(this);
    d.keyDispatcher().remove(this);
    Node::onExit();
}

void Layer::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("touchPriority", touchPriority_);
    a.field("touchEnabled", touchEnabled_);
    a.field("swallows", swallows_);
    a.field("keypadEnabled", keypadEnabled_);
}

} // namespace engine
