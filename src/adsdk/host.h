#pragma once
// What the SDK needs from the program that embeds it. The program implements this over its engine
// (app::Program); adsdk never sees the engine or game code, and its library links neither. Every
// SDK callback reaches the game through post_to_main and nothing else.
#include <functional>

namespace adsdk {

enum class Reachability { kNotReachable, kCarrier, kLan };

class Host {
 public:
  virtual ~Host() = default;

  // Called from the main thread and, in worker mode, from the simulator's worker thread. It must
  // only enqueue: the action runs later on the main thread, at the start of the next frame, or at
  // the next paused step while the application is paused. Actions run in the order posted.
  virtual void post_to_main(std::function<void()> action) = 0;

  // Real time in seconds on the engine's clock (a simulated clock in tests, never the wall clock).
  virtual double real_time_seconds() const = 0;

  virtual Reachability reachability() const = 0;

  // A full-screen ad takes the app to the background once the current frame has ended.
  virtual void pause_app_at_end_of_frame() = 0;
  // The app comes back to the foreground (delivered through post_to_main, in callback order).
  virtual void resume_app() = 0;
};

}  // namespace adsdk
