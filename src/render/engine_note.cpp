#include "render/engine_note.h"

#include <algorithm>
#include <cmath>

namespace render {

EngineNote engine_note(const vehicle::DrivetrainSpec& spec, const EngineReading& r) {
  const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
  const float speed = std::fabs(finite(r.speed));
  const float throttle = std::clamp(finite(r.throttle), 0.0f, 1.0f);
  const float brake = std::clamp(finite(r.brake), 0.0f, 1.0f);
  const float top = std::max(vehicle::gear_top_speed(spec, r.gear), 0.1f);
  EngineNote n;
  // Backing up, the brake pedal is what drives.
  const float pedal = r.gear < 0 ? brake : throttle;
  n.rpm = kIdleRpm + (1 - kIdleRpm) * std::clamp(speed / top, 0.0f, 1.1f);
  // A pedal at a standstill revs the engine a little against the clutch.
  n.rpm = std::max(n.rpm, kIdleRpm + 0.12f * pedal);
  n.load = r.shifting ? 0.0f : pedal;
  n.hz = kIdleHz + (kRedlineHz - kIdleHz) * (n.rpm - kIdleRpm) / (1 - kIdleRpm);
  n.gain = std::clamp(0.28f + 0.22f * n.rpm + 0.5f * n.load, 0.0f, 1.0f);
  return n;
}

}  // namespace render
