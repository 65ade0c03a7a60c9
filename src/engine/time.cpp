/*
 * Converts seconds to whole ticks and steps the game and real clocks by the real ticks the caller
 * passes in.
 */
#include "engine/time.h"

#include <cmath>

namespace engine {

Ticks seconds_to_ticks(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  // Beyond ~4800 years of ticks: treat as forever rather than overflow.
  if (seconds > 1e11) return INT64_MAX / 4;
  return std::llround(seconds * static_cast<double>(kTicksPerSecond));
}

void Time::set_time_scale(float s) {
  time_scale_ = (std::isfinite(s) && s > 0.0f) ? s : 0.0f;
}

void Time::advance_frame(Ticks real) {
  real_delta_ = real;
  // Rounded once per frame: 1,000,000 real ticks at scale 0.001 add 1,000 game ticks, and scale 0
  // freezes game time.
  game_delta_ = std::llround(static_cast<double>(real) * static_cast<double>(time_scale_));
  real_ += real_delta_;
  game_ += game_delta_;
  ++frames_;
}

void Time::advance_paused(Ticks real) {
  real_ += real;
  real_delta_ = 0;
  game_delta_ = 0;
}

}  // namespace engine
