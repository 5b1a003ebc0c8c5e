#include "engine/core/task_queue.h"

#include "engine/core/log.h"

namespace engine {

void TaskQueue::post(Task task) {
    if (!task) {
        log::warn("tasks: empty task refused");
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t TaskQueue::drain() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& t : batch) t();
    return batch.size();
}

size_t TaskQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

TaskQueue& mainQueue() {
    static TaskQueue q;
    return q;
}

} // namespace engine
