#include "adsdk/worker.h"

#include <utility>

namespace adsdk {

// The thread starts last, after every member it reads is initialised.
Worker::Worker() : thread_([this] { loop(); }) {}

Worker::~Worker() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void Worker::run(std::vector<std::function<void()>> jobs) {
  if (jobs.empty()) return;
  std::unique_lock lock(mu_);
  batch_ = std::move(jobs);
  const std::uint64_t ticket = ++submitted_;
  cv_.notify_all();
  cv_.wait(lock, [&] { return finished_ >= ticket; });
}

void Worker::loop() {
  std::unique_lock lock(mu_);
  for (;;) {
    cv_.wait(lock, [&] { return stop_ || finished_ < submitted_; });
    if (finished_ < submitted_) {
      std::vector<std::function<void()>> jobs = std::move(batch_);
      batch_.clear();
      lock.unlock();
      for (auto& job : jobs) job();
      jobs.clear();  // captured state dies here, on the worker, before the main thread goes on
      lock.lock();
      ++finished_;
      cv_.notify_all();
    } else {
      return;
    }
  }
}

}  // namespace adsdk
