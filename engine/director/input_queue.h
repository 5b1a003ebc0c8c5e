// Input injected by a host between frames. Hosts call these from their event
// loop (touch ids are the host's pointer ids; x, y in window points, origin
// bottom-left, y up); the director delivers the queued events at the start of
// its next tick, in the order they arrived. Safe from any thread.
#pragma once

#include <mutex>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class StateArchive;

class TouchDispatcher;
class KeyDispatcher;

class InputQueue {
public:
    void touchBegan(int id, float x, float y) { push({Kind::Began, id, {x, y}}); }
    void touchMoved(int id, float x, float y) { push({Kind::Moved, id, {x, y}}); }
    void touchEnded(int id, float x, float y) { push({Kind::Ended, id, {x, y}}); }
    void touchCancelled(int id, float x, float y) { push({Kind::Cancelled, id, {x, y}}); }
    // A began and an ended at the same place, delivered in the same tick.
    void tap(float x, float y, int id = 0) {
        touchBegan(id, x, y);
        touchEnded(id, x, y);
    }
    void backKey() { push({Kind::Back, 0, {}}); }

    size_t pending() const;
    // Delivers and forgets the queued events; returns how many. Main thread.
    size_t deliver(TouchDispatcher& touches, KeyDispatcher& keys);
    void clear();
    void visitState(StateArchive& a);

private:
    enum class Kind { Began, Moved, Ended, Cancelled, Back };
    struct Event {
        Kind kind;
        int id;
        Vec2 at;
        void visitState(StateArchive& a);
    };
    void push(Event e);

    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

} // namespace engine
