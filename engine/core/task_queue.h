// The main-thread task queue: other threads post work, the frame loop drains
// it on the main thread. Tasks run in the order they were posted.
#pragma once

#include <condition_variable>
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

    // Background work whose answers come through this queue (a loader
    // thread): begin before the thread starts, end after its last post.
    // Safe from any thread.
    void beginBackgroundWork();
    void endBackgroundWork();
    int backgroundWork() const;
    // Blocks until no background work runs, so its answers are all queued.
    // A host with fixed frames on a virtual clock (headless) calls it before
    // each frame: a background load then always answers in the frame after
    // it started, however busy the machine, and runs repeat frame for frame.
    void waitForBackgroundWork();

    // In the child of a fork, first thing and before any other thread
    // exists there: the queue starts afresh, empty, with no background work
    // and a new lock. The threads that posted, counted or held them belong
    // to the original process, so their tasks would never matter here and
    // their work would never end.
    void resetInForkedChild();

private:
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<Task> tasks_;
    int background_ = 0;
};

TaskQueue& mainQueue();

} // namespace engine
