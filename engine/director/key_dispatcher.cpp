/*
 * Holds the registered key handlers in slots and passes a back key press to them in registration
 * order. Removal flags the shared slot as well as erasing it, so a delivery working from a copy of
 * the list still sees it.
 */
#include "engine/director/key_dispatcher.h"
#include "engine/core/state_archive.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/director/director.h"

namespace engine {

KeyHandler::~KeyHandler() { director().keyDispatcher().remove(this); }

void KeyDispatcher::add(KeyHandler* handler) {
    if (!handler) {
        log::warn("keys: add with a null handler");
        return;
    }
    // Adding a handler again does nothing, so it keeps its first place.
    if (!contains(handler)) slots_.push_back(std::make_shared<Slot>(Slot{handler, false}));
}

void KeyDispatcher::remove(KeyHandler* handler) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]->handler == handler) {
            slots_[i]->removed = true;
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool KeyDispatcher::contains(const KeyHandler* handler) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](auto& s) { return s->handler == handler; });
}

size_t KeyDispatcher::handlerCount() const { return slots_.size(); }

void KeyDispatcher::backKey() {
    // Copies the pointers, not the slots: callbacks may change the list, and their removals still
    // show here through the flag.
    auto snapshot = slots_;
    for (auto& s : snapshot) {
        if (s->removed) continue;
        Ref* r = dynamic_cast<Ref*>(s->handler);
        // Holds a counted handler through its own callback; one with a zero count is called
        // without a hold.
        RefPtr<Ref> keep(r && r->refCount() > 0 ? r : nullptr);
        s->handler->onBackKey();
    }
}

void KeyDispatcher::clear() {
    for (auto& s : slots_) s->removed = true;
    slots_.clear();
}

void KeyDispatcher::Slot::visitState(StateArchive& a) {
    a.field("handler", handler);
    a.field("removed", removed);
}

void KeyDispatcher::visitState(StateArchive& a) { a.field("slots", slots_); }

} // namespace engine
