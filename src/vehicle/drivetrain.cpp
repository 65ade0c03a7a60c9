/*
 * Turns the pedals and the forward speed into a drive force, a brake force or a parked flag. A
 * step first settles between reverse and the forward gears; reverse returns early, while forward
 * picks a gear from the speed and then lets a moving truck's brake win over the gas. The gear and
 * the shift timer live in the caller's state, which has to be carried from step to step.
 */
#include "vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

// Each gear reaches this fraction of the next one's top speed.
constexpr float kGearStep = 0.72f;
constexpr float kUpshiftRpm = 0.92f;
constexpr float kDownshiftRpm = 0.55f;  // of the lower gear, so shifting never hunts
constexpr float kStandstill = 0.4f;
constexpr float kPedal = 0.05f;
constexpr float kGovernorBand = 0.04f;  // of top speed, over which the drive fades out
constexpr float kAirDensity = 1.2f;
constexpr float kRollingCoefficient = 0.012f;
constexpr float kGravity = 9.81f;

}  // namespace

float gear_top_speed(const DrivetrainSpec& spec, int gear) {
  if (gear < 1) return spec.reverse_speed;
  return spec.top_speed *
         std::pow(kGearStep, static_cast<float>(spec.gears - std::min(gear, spec.gears)));
}

float torque_curve(float rpm) {
  const float r = std::clamp(rpm, 0.0f, 1.1f);
  // Full torque at 0.55 of the redline, falling to 0.65 of it at the redline.
  const float d = (r - 0.55f) / 0.45f;
  return std::max(0.2f, 1.0f - 0.35f * d * d);
}

DriveCommand drivetrain_step(const DrivetrainSpec& spec, DrivetrainState& state,
                             const DriverInput& raw, float speed, float dt) {
  const DriverInput in = sanitized(raw);
  if (!std::isfinite(speed)) speed = 0;
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
  DriveCommand out;
  const bool gas = in.throttle > kPedal, brake = in.brake > kPedal;

  // Backing up: the brake held at a standstill engages reverse; gas leaves it again.
  if (state.gear < 0) {
    // Gas leaves reverse at whatever speed; with neither pedal the truck must first slow to under
    // 0.4 m/s backwards.
    if (gas || (!brake && speed > -kStandstill)) state.gear = 1;
  } else if (brake && !gas && std::fabs(speed) < kStandstill) {
    state.gear = -1;
  }

  if (state.gear < 0) {
    if (gas && speed < -kStandstill) out.brake_force = spec.brake_force * in.throttle;
    // Fades the push out towards the reverse limit: at 2.5 of 5 m/s backwards, half is left.
    const float room = std::clamp((spec.reverse_speed + speed) / spec.reverse_speed, 0.0f, 1.0f);
    out.drive_force = -in.brake * spec.engine_force * 0.6f * room;
    return out;
  }

  // Gear selection on the forward speed.
  if (state.shift_left > 0) state.shift_left = std::max(0.0f, state.shift_left - dt);
  const float v = std::max(speed, 0.0f);
  // With the default spec fourth gear tops out at 15.84 m/s: it shifts up above about 14.6, and
  // fifth drops back only below about 8.7.
  if (state.gear < spec.gears && v > kUpshiftRpm * gear_top_speed(spec, state.gear)) {
    ++state.gear;
    state.shift_left = spec.shift_time;
  } else if (state.gear > 1 && v < kDownshiftRpm * gear_top_speed(spec, state.gear - 1)) {
    --state.gear;
    state.shift_left = spec.shift_time;
  }

  if (brake && speed > kStandstill) {
    out.brake_force = spec.brake_force * in.brake;
  } else if (gas && state.shift_left <= 0) {
    const float gear_top = gear_top_speed(spec, state.gear);
    const float ratio = gear_top_speed(spec, 1) / gear_top;
    float f = in.throttle * spec.engine_force * ratio * torque_curve(v / gear_top);
    const float band = spec.top_speed * kGovernorBand;
    // The drive fades over the last 0.88 m/s below a top speed of 22, so 21.56 leaves half.
    f *= std::clamp((spec.top_speed - v) / band, 0.0f, 1.0f);
    out.drive_force = f;
  }
  if (!gas && !brake && std::fabs(speed) < kStandstill) out.parked = true;
  return out;
}

float resistance(float drag_area, float mass, float speed) {
  const float v = std::fabs(speed);
  // The rolling term does not shrink with speed, so without this cut-off it would still act on a
  // stopped truck.
  if (!std::isfinite(v) || v < 0.05f) return 0;
  return 0.5f * kAirDensity * drag_area * v * v + kRollingCoefficient * mass * kGravity;
}

}  // namespace vehicle
