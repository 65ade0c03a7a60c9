/*
 * Collects actions under a mutex and runs them in batches on the thread that calls drain.
 */
#include "engine/main_thread_queue.h"

#include <utility>

namespace engine {

void MainThreadQueue::post(std::function<void()> action) {
  std::lock_guard lock(mu_);
  pending_.push_back(std::move(action));
}

std::size_t MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mu_);
    // Emptied under the lock but run outside it, so an action may post.
    batch.swap(pending_);
  }
  for (auto& action : batch) action();
  return batch.size();
}

bool MainThreadQueue::empty() const {
  std::lock_guard lock(mu_);
  return pending_.empty();
}

}  // namespace engine
