#include "vehicle/autopilot.h"

#include <algorithm>
#include <cmath>

#include "physics/bullet_math.h"

namespace vehicle {
namespace {

constexpr float kPlanStep = 1.0f;  // m between planned speeds
constexpr float kSpeedGain = 0.35f;
constexpr float kIntegralGain = 0.15f;
constexpr float kBrakeGain = 0.25f;
constexpr float kThrottleRate = 2.0f;  // per second, so the cargo is never jerked
constexpr float kBrakeOn = 0.8f;       // m/s over the plan before braking
constexpr float kBrakeOff = 0.2f;

}  // namespace

AutopilotParams autopilot_params(const TruckSpec& spec) {
  AutopilotParams p;
  p.wheelbase = spec.axles[0].z - spec.axles[static_cast<std::size_t>(spec.axle_count - 1)].z;
  p.max_steer_deg = spec.max_steer_deg;
  p.cruise_speed = std::min(16.0f, spec.top_speed * 0.9f);
  return p;
}

Autopilot::Autopilot(const Route& route, AutopilotParams params) : route_(route), p_(params) {
  const auto n = static_cast<std::size_t>(route_.length() / kPlanStep) + 2;
  plan_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float k = std::fabs(route_.curvature_at(static_cast<float>(i) * kPlanStep));
    plan_[i] = std::min(p_.cruise_speed, std::sqrt(p_.lateral_accel / std::max(k, 1e-4f)));
  }
  // Brake in time for what comes: no planned speed needs more than `decel` to reach the next.
  for (std::size_t i = n - 1; i-- > 0;)
    plan_[i] =
        std::min(plan_[i], std::sqrt(plan_[i + 1] * plan_[i + 1] + 2 * p_.decel * kPlanStep));
}

float Autopilot::planned_speed(float s) const {
  const auto i = static_cast<std::size_t>(
      std::clamp(s / kPlanStep, 0.0f, static_cast<float>(plan_.size() - 1)));
  return plan_[i];
}

DriverInput Autopilot::drive(const VehiclePose& pose, float dt) {
  if (!physics::finite(pose.position) || !physics::finite(pose.forward) ||
      !std::isfinite(pose.speed))
    return {0, 0, 1};
  s_ = route_.project(pose.position, s_, 30.0f);
  const float v = pose.speed;

  // Steering: the arc through a point ahead, as a share of the truck's lock at this speed.
  const float look =
      std::clamp(p_.lookahead_min + p_.lookahead_time * std::max(v, 0.0f), p_.lookahead_min, 25.0f);
  const engine::Vec3 aim = route_.point_at(s_ + look) - pose.position;
  const float flen = std::hypot(pose.forward.x, pose.forward.z);
  const engine::Vec3 f = flen > 1e-4f
                             ? engine::Vec3{pose.forward.x / flen, 0, pose.forward.z / flen}
                             : engine::Vec3{0, 0, 1};
  const float ahead = aim.x * f.x + aim.z * f.z;
  const float side = aim.x * f.z - aim.z * f.x;  // + to the right
  const float alpha = std::atan2(side, ahead);
  const float dist = std::max(std::hypot(aim.x, aim.z), 1.0f);
  const float wheel = std::atan(2.0f * p_.wheelbase * std::sin(alpha) / dist);
  const float fade = v / p_.steer_fade_speed;
  const float lock = p_.max_steer_deg * engine::kDegToRad / (1.0f + fade * fade);
  DriverInput out;
  out.steer = std::clamp(wheel / lock, -1.0f, 1.0f);

  // Speed: the lowest planned speed over the next second of travel.
  float target = planned_speed(s_);
  for (float a = 0; a <= std::max(v, 2.0f); a += kPlanStep)
    target = std::min(target, planned_speed(s_ + a));
  target_ = target;
  const float err = target - v;
  if (braking_ ? err < -kBrakeOff : err < -kBrakeOn) {
    braking_ = true;
    integral_ = 0;
    out.brake = std::clamp(-err * kBrakeGain, 0.1f, 1.0f);
    throttle_ = 0;
  } else {
    braking_ = false;
    integral_ = std::clamp(integral_ + err * dt, -2.0f, 4.0f);
    const float want = std::clamp(kSpeedGain * err + kIntegralGain * integral_, 0.0f, 1.0f);
    throttle_ += std::clamp(want - throttle_, -kThrottleRate * dt, kThrottleRate * dt);
    out.throttle = throttle_;
  }
  return sanitized(out);
}

}  // namespace vehicle
