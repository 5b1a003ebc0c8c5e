/*
 * Offers each new touch to the handlers in priority order and records under the touch id which of
 * them claimed it; later events for that id go to those claimers alone. The handler list, running
 * deliveries and live touches share the same slot objects, so flagging a slot as removed stops
 * calls to its handler everywhere at once. The list must be sorted again after any change of
 * priority, since delivery simply walks it from the front.
 */
#include "engine/director/touch_dispatcher.h"
#include "engine/core/state_archive.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/director/director.h"

namespace engine {

namespace {
// A handler that is also reference counted (a layer) is kept alive while it
// is called, so it may remove itself from the tree in its own callback.
RefPtr<Ref> keepAlive(TouchHandler* h) {
    // The cast gives null for a handler that is not reference counted, and the result is then an
    // empty pointer, which holds nothing.
    Ref* r = dynamic_cast<Ref*>(h);
    return RefPtr<Ref>(r && r->refCount() > 0 ? r : nullptr);
}
} // namespace

TouchHandler::~TouchHandler() { director().touchDispatcher().remove(this); }

void TouchDispatcher::sortSlots() {
    // Example: slots added as A (priority 0), B (priority 0) and C (priority -1) are asked in the
    // order C, B, A.
    std::stable_sort(slots_.begin(), slots_.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
    });
}

void TouchDispatcher::add(TouchHandler* handler, int priority, bool swallows) {
    if (!handler) {
        log::warn("touch: add with a null handler");
        return;
    }
    for (auto& s : slots_) {
        if (s->handler == handler) {
            // The slot keeps its order number, so adding a handler again does not move it ahead of
            // others with the same priority.
            s->priority = priority;
            s->swallows = swallows;
            sortSlots();
            return;
        }
    }
    auto s = std::make_shared<Slot>();
    s->handler = handler;
    s->priority = priority;
    s->swallows = swallows;
    s->order = nextOrder_++;
    slots_.push_back(std::move(s));
    sortSlots();
}

void TouchDispatcher::remove(TouchHandler* handler) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i]->handler == handler) {
            // The flag must be set before the erase: a live touch or a running delivery may still
            // hold this slot and checks only the flag.
            slots_[i]->removed = true;
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool TouchDispatcher::contains(const TouchHandler* handler) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](auto& s) { return s->handler == handler; });
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    for (auto& s : slots_)
        if (s->handler == handler) {
            s->priority = priority;
            sortSlots();
            return;
        }
    log::warn("touch: setPriority of a handler that is not registered");
}

size_t TouchDispatcher::handlerCount() const { return slots_.size(); }

void TouchDispatcher::began(int id, Vec2 location) {
    // Cancelling first tells the old claimers and drops their entry, even while the dispatcher is
    // disabled.
    if (live_.count(id)) follow(id, location, Phase::Cancelled); // a began we never saw end
    // Disabling blocks only new touches; those already claimed still get their moved, ended and
    // cancelled events.
    if (!enabled_) return;
    Live live;
    live.touch = {id, location, location, location};
    // Handlers may add or remove others while being asked, which would invalidate iteration over
    // the list itself.
    auto snapshot = slots_;
    for (auto& s : snapshot) {
        if (s->removed) continue;
        auto keep = keepAlive(s->handler);
        if (!s->handler->onTouchBegan(live.touch)) continue;
        // A slot removed during its own callback neither claims the touch nor swallows it, so the
        // offer goes on to the next handler.
        if (s->removed) continue; // claimed, then removed itself
        live.claimers.push_back(s);
        if (s->swallows) break;
    }
    // With no claimers nothing is stored, which is why later events for the id find no entry and
    // are dropped.
    if (!live.claimers.empty()) live_[id] = std::move(live);
}

void TouchDispatcher::moved(int id, Vec2 location) { follow(id, location, Phase::Moved); }
void TouchDispatcher::ended(int id, Vec2 location) { follow(id, location, Phase::Ended); }
void TouchDispatcher::cancelled(int id, Vec2 location) { follow(id, location, Phase::Cancelled); }

void TouchDispatcher::follow(int id, Vec2 location, Phase phase) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
    // The copy also keeps the claimers' slots alive if a callback removes the live entry.
    Live live = it->second; // handlers may start or end other touches
    // Erased before the callbacks, so a touch that a handler begins with the same id gets its own
    // entry and is not deleted here.
    if (phase != Phase::Moved) live_.erase(it);
    for (auto& s : live.claimers) {
        if (s->removed) continue;
        auto keep = keepAlive(s->handler);
        // Each claimer gets its own copy, so changes one makes to the touch do not reach the next.
        Touch t = live.touch;
        switch (phase) {
        case Phase::Moved: s->handler->onTouchMoved(t); break;
        case Phase::Ended: s->handler->onTouchEnded(t); break;
        case Phase::Cancelled: s->handler->onTouchCancelled(t); break;
        }
    }
}

void TouchDispatcher::cancelAll() {
    // Ids are collected first because each cancel erases from the map.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& [id, live] : live_) ids.emplace_back(id, live.touch.location);
    for (auto& [id, at] : ids) follow(id, at, Phase::Cancelled);
}

void TouchDispatcher::clear() {
    // Slots still held by a running delivery are flagged too. The live touches are then dropped
    // without a cancelled event.
    for (auto& s : slots_) s->removed = true;
    slots_.clear();
    live_.clear();
    enabled_ = true;
}

void TouchDispatcher::Slot::visitState(StateArchive& a) {
    a.field("handler", handler);
    a.field("priority", priority);
    a.field("swallows", swallows);
    a.field("removed", removed);
    a.field("order", order);
}

void TouchDispatcher::visitState(StateArchive& a) {
    a.field("slots", slots_);
    // Live touches: each claimer as its index in slots_, or -1 with a copy
    // for one that has left the list.
    struct Claim {
        int32_t index = -1;
        Slot copy;
        void visitState(StateArchive& a) {
            a.field("index", index);
            a.field("copy", copy);
        }
    };
    struct LiveState {
        Touch touch;
        std::vector<Claim> claims;
        void visitState(StateArchive& a) {
            a.field("id", touch.id);
            a.field("location", touch.location);
            a.field("previousLocation", touch.previousLocation);
            a.field("startLocation", touch.startLocation);
            a.field("claims", claims);
        }
    };
    std::map<int, LiveState> live;
    if (a.saving()) {
        for (auto& [id, l] : live_) {
            LiveState& s = live[id];
            s.touch = l.touch;
            for (auto& c : l.claimers) {
                Claim claim;
                auto it = std::find(slots_.begin(), slots_.end(), c);
                if (it != slots_.end()) claim.index = static_cast<int32_t>(it - slots_.begin());
                else if (c) {
                    // A slot outside the list was flagged when it left, and the copy keeps that
                    // flag, so it stays uncalled after loading.
                    claim.copy = *c;
                    // A removed handler is never called again and may be gone.
                    if (claim.copy.removed) claim.copy.handler = nullptr;
                }
                s.claims.push_back(claim);
            }
        }
    }
    a.field("live", live);
    a.field("nextOrder", nextOrder_);
    a.field("enabled", enabled_);
    if (a.loading()) {
        live_.clear();
        for (auto& [id, s] : live) {
            Live& l = live_[id];
            l.touch = s.touch;
            for (auto& c : s.claims) {
                // Claimers must point at the very slots in the list, or a later removal would not
                // reach them. That is why the slots are loaded before the live touches.
                if (c.index >= 0 && static_cast<size_t>(c.index) < slots_.size())
                    l.claimers.push_back(slots_[static_cast<size_t>(c.index)]);
                else
                    l.claimers.push_back(std::make_shared<Slot>(c.copy));
            }
        }
    }
}

} // namespace engine
