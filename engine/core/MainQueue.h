#pragma once
// Work that any thread hands to the render thread. The director drains it at the start of every frame.
#include <functional>

namespace engine {

void postToMainThread(std::function<void()> task);
// Runs what was posted before the call; tasks posted meanwhile wait for the next drain. Render thread only.
void drainMainThreadQueue();
// Tasks waiting, for the host's "wait for pending answers".
std::size_t pendingMainThreadTasks();

}  // namespace engine
