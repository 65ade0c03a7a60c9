#pragma once
// Actions posted from any thread, run on the main thread at the start of the next frame (or at
// once while the application is paused and no frame runs).
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void post(std::function<void()> action);
  // Runs everything posted so far, in order; actions posted while draining run in the next drain.
  // Returns how many ran.
  std::size_t drain();
  bool empty() const;

 private:
  mutable std::mutex mu_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
