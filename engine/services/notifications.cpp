#include "engine/services/notifications.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/process_seal.h"

namespace engine {

int NotificationCenter::addObserver(const std::string& name, Handler handler, const void* owner) {
    if (!handler) {
        log::warn("notifications: empty handler for \"%s\" refused", name.c_str());
        return 0;
    }
    int token = nextToken_++;
    entries_.push_back({token, name, owner, std::make_shared<Handler>(std::move(handler))});
    return token;
}

void NotificationCenter::removeObserver(int token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    if (!owner) return;
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

bool NotificationCenter::isRegistered(int token) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const std::string& name, const std::any& object) {
    if (isProcessSealed()) return; // a sealed copy tells nobody
    // Observers are taken when the post starts: one added meanwhile waits for
    // the next post, one removed meanwhile is not called. The handler copy
    // keeps a function alive while it removes itself.
    std::vector<std::pair<int, std::shared_ptr<Handler>>> targets;
    for (const auto& e : entries_)
        if (e.name == name) targets.emplace_back(e.token, e.handler);
    for (auto& [token, handler] : targets)
        if (isRegistered(token)) (*handler)(object);
}

NotificationCenter& notifications() {
    static NotificationCenter center;
    return center;
}

} // namespace engine
