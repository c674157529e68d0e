/*
 * Collects tasks under a mutex and runs them in posting order on the draining thread.
 */
#include "engine/core/MainQueue.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gTasks;
}  // namespace

void postToMainThread(std::function<void()> task) {
    std::lock_guard lock(gMutex);
    gTasks.push_back(std::move(task));
}

void drainMainThreadQueue() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(gMutex);
        // Emptying the shared list first lets tasks run without the mutex, so a task may itself
        // post.
        tasks.swap(gTasks);
    }
    for (auto& task : tasks) task();
}

std::size_t pendingMainThreadTasks() {
    std::lock_guard lock(gMutex);
    return gTasks.size();
}

}  // namespace engine
