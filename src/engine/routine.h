#pragma once
// Routines are C++20 coroutines that a component starts and the engine resumes once per frame
// when their wait is over. `co_await WaitForSeconds{s}` counts game time (scaled by the time
// scale), `co_await WaitForSecondsRealtime{s}` real time, `co_await NextFrame{}` one frame.
// A wait never ends in the frame it started in.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/time.h"

namespace engine {

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};

enum class WaitKind : std::uint8_t { kNone, kGame, kReal, kFrame };

// Wait lengths are given as single-precision seconds; they are rounded to whole microseconds so
// that 0.3f means 18 frames, not 18 and a bit.
Ticks wait_ticks(float seconds);

class Routine {
 public:
  struct promise_type {
    const Time* clock = nullptr;
    WaitKind wait = WaitKind::kNone;
    Ticks target = 0;
    std::int64_t started_frame = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // A routine that throws is a programmer error; stop loudly rather than lose the failure.
    [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }

    std::suspend_always await_transform(WaitForSeconds w) {
      return arm(WaitKind::kGame, clock->game_now() + wait_ticks(w.seconds));
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      return arm(WaitKind::kReal, clock->real_now() + wait_ticks(w.seconds));
    }
    std::suspend_always await_transform(NextFrame) { return arm(WaitKind::kFrame, 0); }

   private:
    std::suspend_always arm(WaitKind kind, Ticks t) {
      wait = kind;
      target = t;
      started_frame = clock->frame_count();
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Runs the body until its next wait (or its end), reading clocks from `clock`.
  void resume(const Time& clock) {
    h_.promise().clock = &clock;
    h_.resume();
  }
  // True when the current wait is over at this moment of `clock`.
  bool due(const Time& clock) const;

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace engine
