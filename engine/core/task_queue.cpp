#include "engine/core/task_queue.h"

#include <new>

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

void TaskQueue::beginBackgroundWork() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++background_;
}

void TaskQueue::endBackgroundWork() {
    // Notified under the lock: once a waiter sees no work left, the worker
    // touches the queue no more (a detached worker ending at process exit).
    std::lock_guard<std::mutex> lock(mutex_);
    if (background_ > 0) --background_;
    idle_.notify_all();
}

int TaskQueue::backgroundWork() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return background_;
}

void TaskQueue::waitForBackgroundWork() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return background_ == 0; });
}

void TaskQueue::resetInForkedChild() {
    // The old lock may be held by a thread that does not exist here: it is
    // made anew rather than taken.
    new (&mutex_) std::mutex;
    new (&idle_) std::condition_variable;
    tasks_.clear();
    background_ = 0;
}

TaskQueue& mainQueue() {
    static TaskQueue q;
    return q;
}

} // namespace engine
