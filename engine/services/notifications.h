// Observers by name; post hands an object to every observer of that name.
// Main thread only. Observers added or removed while a post runs are safe.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    using Handler = std::function<void(const std::any& object)>;

    // Returns a token for removeObserver (0 for an empty handler). `owner`
    // groups observers so one call can remove all of an object's (null: no
    // group). Observers of a name are called in the order they were added.
    int addObserver(const std::string& name, Handler handler, const void* owner = nullptr);
    void removeObserver(int token);
    void removeAllObservers(const void* owner);
    void post(const std::string& name, const std::any& object = {});

private:
    struct Entry {
        int token;
        std::string name;
        const void* owner;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    int nextToken_ = 1;
    bool isRegistered(int token) const;
};

NotificationCenter& notifications();

} // namespace engine
