#pragma once
// The simulator's worker thread. It runs batches of jobs in the order they were handed over.
// run() blocks until its batch has run, so off-thread completions stay as deterministic as
// main-thread ones; submit() returns at once, so the jobs run truly concurrently with the caller,
// and wait_for() lets the caller catch up with a batch it handed over earlier.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace adsdk {

class Worker {
 public:
  using Job = std::function<void()>;

  Worker();
  // Lets the batch running now finish; batches still queued are dropped here, on the caller's
  // thread.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `jobs` in order on the worker thread, after every batch handed over before; returns once
  // the last has finished.
  void run(std::vector<Job> jobs);
  // Queues `jobs` and returns at once with the batch's ticket (0 for an empty batch).
  std::uint64_t submit(std::vector<Job> jobs);
  // Returns once the batch of `ticket` (and so every one before it) has finished.
  void wait_for(std::uint64_t ticket);
  // Returns once every batch handed over so far has finished.
  void drain();
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void loop();

  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::vector<Job>> queue_;
  std::uint64_t submitted_ = 0;
  std::uint64_t finished_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace adsdk
