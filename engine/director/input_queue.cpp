/*
 * Collects input events under a lock and replays them to the touch and key dispatchers in the
 * order they were pushed.
 */
#include "engine/director/input_queue.h"
#include "engine/core/state_archive.h"

#include "engine/director/key_dispatcher.h"
#include "engine/director/touch_dispatcher.h"

namespace engine {

void InputQueue::push(Event e) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(e);
}

size_t InputQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

size_t InputQueue::deliver(TouchDispatcher& touches, KeyDispatcher& keys) {
    // The batch is swapped out and the lock released before dispatch, so a handler may push
    // without deadlock. Its event waits for the next call: with 3 queued and one pushed meanwhile,
    // this returns 3 and leaves 1 pending.
    std::vector<Event> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(events_);
    }
    for (const Event& e : batch) {
        switch (e.kind) {
        case Kind::Began: touches.began(e.id, e.at); break;
        case Kind::Moved: touches.moved(e.id, e.at); break;
        case Kind::Ended: touches.ended(e.id, e.at); break;
        case Kind::Cancelled: touches.cancelled(e.id, e.at); break;
        case Kind::Back: keys.backKey(); break;
        }
    }
    return batch.size();
}

// Events already taken by a running deliver are still dispatched.
void InputQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

void InputQueue::Event::visitState(StateArchive& a) {
    a.field("kind", kind);
    a.field("id", id);
    a.field("at", at);
}

void InputQueue::visitState(StateArchive& a) {
    // Held for the whole visit, so pushes from other threads wait until it ends.
    std::lock_guard<std::mutex> lock(mutex_);
    a.field("events", events_);
}

} // namespace engine
