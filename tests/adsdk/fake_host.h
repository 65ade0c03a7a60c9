#pragma once
// A stand-in for the engine side of the SDK: a simulated clock, a reachability switch, a
// main-thread queue that the test drains, and a journal in which the host's pause and resume calls
// land in order with whatever the tests' callbacks note.
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "adsdk/host.h"
#include "adsdk/simulator.h"

namespace adsdk::testing {

class FakeHost : public Host {
 public:
  void post_to_main(std::function<void()> action) override {
    std::lock_guard lock(mu_);
    queue_.push_back(std::move(action));
    posting_threads_.push_back(std::this_thread::get_id());
  }
  double real_time_seconds() const override { return now_; }
  Reachability reachability() const override { return reachability_; }
  void pause_app_at_end_of_frame() override { note("pause"); }
  void resume_app() override { note("resume"); }

  void note(std::string entry) { journal_.push_back(std::move(entry)); }
  const std::vector<std::string>& journal() const { return journal_; }
  void clear_journal() { journal_.clear(); }

  void set_reachability(Reachability r) { reachability_ = r; }
  void advance(double seconds) { now_ += seconds; }

  // Runs what is queued now, in order; what those actions post waits for the next call.
  std::size_t run_posted() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mu_);
      batch.swap(queue_);
    }
    for (auto& action : batch) action();
    return batch.size();
  }
  std::size_t queued() const {
    std::lock_guard lock(mu_);
    return queue_.size();
  }
  std::vector<std::thread::id> posting_threads() const {
    std::lock_guard lock(mu_);
    return posting_threads_;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::thread::id> posting_threads_;
  std::vector<std::string> journal_;
  double now_ = 0;
  Reachability reachability_ = Reachability::kLan;
};

inline SimulatorSettings settings_for(ThreadMode mode) {
  SimulatorSettings s;
  s.thread_mode = mode;
  return s;
}

// A host and its simulator, driven frame by frame as the engine drives them.
struct Harness {
  explicit Harness(ThreadMode mode = ThreadMode::kMain) : sim(host, settings_for(mode)) {}

  // One 60 Hz frame: the clock moves, the simulator pumps, the main-thread queue drains.
  void frame() {
    host.advance(1.0 / 60.0);
    sim.pump();
    host.run_posted();
  }
  void run_for(double seconds) {
    for (long i = std::lround(seconds * 60.0); i > 0; --i) frame();
  }
  // A frame without the clock moving: delivers what user actions posted.
  void settle() {
    sim.pump();
    host.run_posted();
  }

  FakeHost host;
  Simulator sim;
};

}  // namespace adsdk::testing
