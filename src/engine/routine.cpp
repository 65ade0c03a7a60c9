/*
 * Converts wait lengths to ticks and tells when a suspended routine may resume.
 */
#include "engine/routine.h"

#include <cmath>

namespace engine {

Ticks wait_ticks(float seconds) {
  // Infinity also gives 0, so only the frame check in due() delays it.
  if (!std::isfinite(seconds) || seconds <= 0.0f) return 0;
  const double micros = std::round(static_cast<double>(seconds) * 1e6);
  if (micros > 1e15) return INT64_MAX / 4;  // effectively forever, without overflow
  return static_cast<Ticks>(micros) * (kTicksPerSecond / 1'000'000);
}

bool Routine::due(const Time& clock) const {
  if (done()) return false;
  const promise_type& p = h_.promise();
  // A zero-length wait armed in frame 10 comes due in frame 11.
  if (clock.frame_count() <= p.started_frame) return false;
  switch (p.wait) {
    case WaitKind::kGame:
      return clock.game_now() >= p.target;
    case WaitKind::kReal:
      return clock.real_now() >= p.target;
    case WaitKind::kFrame:
    case WaitKind::kNone:
      return true;
  }
  return true;
}

}  // namespace engine
