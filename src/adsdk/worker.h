#pragma once
// The simulator's worker thread. run() hands it a batch and blocks until the batch has run, so
// off-thread completions stay as deterministic as main-thread ones.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace adsdk {

class Worker {
 public:
  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `jobs` in order on the worker thread; returns once the last has finished.
  void run(std::vector<std::function<void()>> jobs);
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void loop();

  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::function<void()>> batch_;
  std::uint64_t submitted_ = 0;
  std::uint64_t finished_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace adsdk
