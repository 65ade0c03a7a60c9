#pragma once
// Time is kept in exact integer ticks so that long runs of waits never drift: a 60 Hz frame is
// exactly one million ticks, and every time scale the game uses (1, 0.001, 0.0001) scales a frame
// to a whole number of ticks.
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;
constexpr Ticks kTicksPerSecond = 60'000'000;
constexpr Ticks kFrameTicks = kTicksPerSecond / 60;

Ticks seconds_to_ticks(double seconds);
constexpr double ticks_to_seconds(Ticks t) {
  return static_cast<double>(t) / kTicksPerSecond;
}

// The engine's clocks. Game time advances by real time times the time scale.
class Time {
 public:
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s);

  Ticks game_now() const { return game_; }
  Ticks real_now() const { return real_; }
  Ticks frame_game_delta() const { return game_delta_; }
  Ticks frame_real_delta() const { return real_delta_; }
  float delta_time() const { return static_cast<float>(ticks_to_seconds(game_delta_)); }
  float real_delta_time() const { return static_cast<float>(ticks_to_seconds(real_delta_)); }
  std::int64_t frame_count() const { return frames_; }

  // A frame of `real` ticks: both clocks move, the deltas are this frame's.
  void advance_frame(Ticks real);
  // Real time passing without a frame (the application is paused): only the real clock moves.
  void advance_paused(Ticks real);

 private:
  float time_scale_ = 1.0f;
  Ticks game_ = 0;
  Ticks real_ = 0;
  Ticks game_delta_ = 0;
  Ticks real_delta_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace engine
