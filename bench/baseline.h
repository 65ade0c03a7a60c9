#pragma once
// Helpers for rows that carry their baseline: time a baseline the way the framework times a row,
// and set the row's counters from both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "alloc_count.h"

namespace bench {

// Wall-clock nanoseconds per call of `fn`: the median of `rounds` batches of `calls` calls each.
template <class Fn>
double ns_per_call(Fn&& fn, long calls, int rounds = 5) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) fn();
    const auto t1 = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() /
                      static_cast<double>(calls));
  }
  std::nth_element(samples.begin(), samples.begin() + rounds / 2, samples.end());
  return samples[static_cast<std::size_t>(rounds / 2)];
}

// Times the row's own loop and counts its allocations; `done` sets the counters.
class RowClock {
 public:
  explicit RowClock(benchmark::State& state) : state_(state) {}
  void start() {
    allocs_ = allocations();
    t0_ = std::chrono::steady_clock::now();
  }
  void stop() {
    const auto t1 = std::chrono::steady_clock::now();
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
    ns_ = std::chrono::duration<double, std::nano>(t1 - t0_).count() / n;
    allocs_per_ = static_cast<double>(allocations() - allocs_) / n;
  }
  double ns() const { return ns_; }
  // allocs: heap allocations per iteration.
  void report_allocs() { state_.counters["allocs"] = allocs_per_; }
  // x_baseline: this row's time over its baseline's.
  void report(double baseline_ns) {
    report_allocs();
    state_.counters["baseline_ns"] = baseline_ns;
    state_.counters["x_baseline"] = baseline_ns > 0 ? ns_ / baseline_ns : 0;
  }

 private:
  benchmark::State& state_;
  std::chrono::steady_clock::time_point t0_;
  std::uint64_t allocs_ = 0;
  double ns_ = 0, allocs_per_ = 0;
};

}  // namespace bench
