#include "adsdk/worker.h"

#include <utility>

namespace adsdk {

// The thread starts last, after every member it reads is initialised.
Worker::Worker() : thread_([this] { loop(); }) {}

Worker::~Worker() {
  std::deque<std::vector<Job>> dropped;
  {
    std::lock_guard lock(mu_);
    stop_ = true;
    dropped.swap(queue_);
  }
  cv_.notify_all();
  thread_.join();
}

std::uint64_t Worker::submit(std::vector<Job> jobs) {
  if (jobs.empty()) return 0;
  std::uint64_t ticket;
  {
    std::lock_guard lock(mu_);
    queue_.push_back(std::move(jobs));
    ticket = ++submitted_;
  }
  cv_.notify_all();
  return ticket;
}

void Worker::run(std::vector<Job> jobs) {
  wait_for(submit(std::move(jobs)));
}

void Worker::wait_for(std::uint64_t ticket) {
  std::unique_lock lock(mu_);
  cv_.wait(lock, [&] { return finished_ >= ticket; });
}

void Worker::drain() {
  std::unique_lock lock(mu_);
  const std::uint64_t last = submitted_;
  cv_.wait(lock, [&] { return finished_ >= last; });
}

void Worker::loop() {
  std::unique_lock lock(mu_);
  for (;;) {
    cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::vector<Job> jobs = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    for (auto& job : jobs) job();
    jobs.clear();  // what the jobs captured dies here, on the worker, before the batch counts as
                   // done
    lock.lock();
    ++finished_;
    cv_.notify_all();
  }
}

}  // namespace adsdk
