// Device keys as events. Today only the back key (Android's back button,
// Escape on the desktop). Every registered handler is told, in the order they
// registered; handlers added or removed during delivery are safe.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class StateArchive;

// Removes itself from the director's dispatcher when destroyed.
class KeyHandler {
public:
    virtual ~KeyHandler();
    virtual void onBackKey() {}
};

class KeyDispatcher {
public:
    void add(KeyHandler* handler);
    void remove(KeyHandler* handler);
    bool contains(const KeyHandler* handler) const;
    size_t handlerCount() const;
    void backKey();
    void clear();
    void visitState(StateArchive& a);

private:
    struct Slot {
        KeyHandler* handler = nullptr;
        bool removed = false;
        void visitState(StateArchive& a);
    };
    std::vector<std::shared_ptr<Slot>> slots_;
};

} // namespace engine
