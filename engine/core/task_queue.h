// The main-thread task queue: other threads post work, the frame loop drains
// it on the main thread. Tasks run in the order they were posted.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
public:
    using Task = std::function<void()>;

    // Safe from any thread.
    void post(Task task);
    // Runs the tasks posted before the call; tasks they post run next time.
    // Returns the number run. Main thread only.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

TaskQueue& mainQueue();

} // namespace engine
