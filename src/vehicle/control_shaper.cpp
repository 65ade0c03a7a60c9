#include "vehicle/control_shaper.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace vehicle {
namespace {

float toward(float value, float target, float step) {
  return value + std::clamp(target - value, -step, step);
}

float ramp(float value, bool on, float in, float out, float dt) {
  return toward(value, on ? 1.0f : 0.0f, (on ? in : out) * dt);
}

}  // namespace

SteerGeometry steer_geometry(const TruckSpec& spec) {
  const auto last = static_cast<std::size_t>(std::max(spec.axle_count - 1, 0));
  return {std::max(spec.axles[0].z - spec.axles[last].z, 0.5f), spec.max_steer_deg};
}

float push_reach(const SteerGeometry& g, float speed, float lateral_accel, float min_reach) {
  const float v = std::fabs(speed);
  if (v < 0.5f) return 1.0f;
  const float fade = v / kSteerFadeSpeed;
  const float lock = g.max_steer_deg * engine::kDegToRad / (1.0f + fade * fade);
  // A wheel angle d turns the truck on a circle of radius wheelbase / tan(d).
  const float wanted = std::atan(lateral_accel * g.wheelbase / (v * v));
  return std::clamp(wanted / lock, std::clamp(min_reach, 0.0f, 1.0f), 1.0f);
}

float push_steer_rate(const ShapingRates& r, bool turning_in, float speed) {
  // Both rates fall with speed, so that a tap at speed moves the wheels a little.
  return (turning_in ? r.steer_rate : r.return_rate) /
         (1.0f + std::fabs(speed) / std::max(r.steer_rate_fade, 0.1f));
}

float outside_dead_zone(float v, float dead) {
  return std::isnan(v) || std::fabs(v) <= dead ? 0.0f : v;
}

DriverInput ControlShaper::step(ControllerMode mode, const RawControls& raw, const SteerGeometry& g,
                                float speed, float dt) {
  const ShapingRates& r = rates_;
  dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.25f) : 0.0f;
  if (!std::isfinite(speed)) speed = 0;

  // The touch buttons and the pedals' pushes go through the rates; the rest is analogue.
  RawControls analogue = raw;
  analogue.left = analogue.right = false;
  analogue.wheel_degrees = outside_dead_zone(raw.wheel_degrees, r.wheel_dead_zone);
  analogue.joystick_x = outside_dead_zone(raw.joystick_x, r.stick_dead_zone);
  DriverInput out = map_controls(mode, analogue);
  // A gamepad's stick steers in every mode, as the mode's own control does in its mode.
  if (mode != ControllerMode::Joystick) out.steer += analogue.joystick_x;

  const bool buttons = mode == ControllerMode::TouchScreen;
  const int dir = static_cast<int>(raw.push_right || (buttons && raw.right)) -
                  static_cast<int>(raw.push_left || (buttons && raw.left));
  const float reach = push_reach(g, speed, r.lateral_accel, r.min_reach);
  const float target = static_cast<float>(dir) * reach;
  const bool turning_in =
      dir != 0 && steer_ * static_cast<float>(dir) >= 0 && std::fabs(steer_) < reach;
  steer_ = toward(steer_, target, push_steer_rate(r, turning_in, speed) * dt);

  gas_ = ramp(gas_, raw.push_gas, r.gas_in, r.gas_out, dt);
  brake_ = ramp(brake_, raw.push_brake, r.brake_in, r.brake_out, dt);

  out.steer += steer_;
  out.throttle = std::max(out.throttle, gas_);
  out.brake = std::max(out.brake, brake_);
  return sanitized(out);
}

}  // namespace vehicle
