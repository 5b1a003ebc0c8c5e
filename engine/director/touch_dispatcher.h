// Targeted single-touch dispatch. Each handler has a priority (lower numbers
// are asked first; among equal priorities the most recently added first) and
// a swallow flag. A touch's began is offered to the handlers in that order;
// a handler that returns true claims the touch and receives its moved, ended
// and cancelled events; a claiming handler that swallows stops the offer.
//
// Handlers added or removed while a touch is being dispatched are safe: an
// added handler is asked from the next event, a removed one is not called
// again. A handler that is also a Ref (a layer) is kept alive while called.
// Main thread only; hosts inject touches through director().input().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class StateArchive;

// Locations are in window points, origin at the window's bottom-left, y up.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

// Removes itself from the director's dispatcher when destroyed.
class TouchHandler {
public:
    virtual ~TouchHandler();
    // true claims the touch.
    virtual bool onTouchBegan(Touch& touch) = 0;
    virtual void onTouchMoved(Touch& touch) {}
    virtual void onTouchEnded(Touch& touch) {}
    virtual void onTouchCancelled(Touch& touch) {}
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a handler that is already there updates its priority and swallow
    // flag. A null handler gives a log line.
    void add(TouchHandler* handler, int priority, bool swallows = true);
    void remove(TouchHandler* handler);
    bool contains(const TouchHandler* handler) const;
    void setPriority(TouchHandler* handler, int priority);
    size_t handlerCount() const;

    // While disabled (during a scene transition) new touches are ignored.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // Events for the touch `id` at a window location. Moved/ended/cancelled
    // of a touch nobody claimed are dropped.
    void began(int id, Vec2 location);
    void moved(int id, Vec2 location);
    void ended(int id, Vec2 location);
    void cancelled(int id, Vec2 location);
    // Cancels every live touch (the app goes to the background).
    void cancelAll();

    void clear();
    // Handlers and live touches for snapshots; the slots a live touch is
    // claimed by are recorded by their place in the handler list.
    void visitState(StateArchive& a);

private:
    struct Slot {
        TouchHandler* handler = nullptr;
        int priority = 0;
        bool swallows = true;
        bool removed = false;
        uint64_t order = 0; // larger = added later
        void visitState(StateArchive& a);
    };
    struct Live {
        Touch touch;
        std::vector<std::shared_ptr<Slot>> claimers;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void follow(int id, Vec2 location, Phase phase);
    void sortSlots();

    std::vector<std::shared_ptr<Slot>> slots_; // kept in asking order
    std::map<int, Live> live_;
    uint64_t nextOrder_ = 1;
    bool enabled_ = true;
};

} // namespace engine
