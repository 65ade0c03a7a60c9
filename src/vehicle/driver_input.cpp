/*
 * Turns the raw state of the phone's controls into one steer, throttle and brake. The analogue
 * pedals are copied as they are, the control mode picks which steering source is read, and the
 * result is sanitized last, so a branch may overshoot the range.
 */
#include "vehicle/driver_input.h"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

float clean(float v, float lo, float hi) {
  // Clamping alone would let NaN through, since comparisons with it are false.
  return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi);
}

}  // namespace

DriverInput sanitized(const DriverInput& in) {
  return {clean(in.steer, -1, 1), clean(in.throttle, 0, 1), clean(in.brake, 0, 1)};
}

DriverInput map_controls(ControllerMode mode, const RawControls& raw) {
  DriverInput out;
  out.throttle = raw.gas;
  out.brake = raw.brake;
  switch (mode) {
    case ControllerMode::SteeringWheel:
      out.steer =
          clean(raw.wheel_degrees, -kWheelLockDegrees, kWheelLockDegrees) / kWheelLockDegrees;
      break;
    case ControllerMode::Gyroscope: {
      // A small dead zone keeps a phone held almost level from weaving the truck.
      const float tilt = clean(raw.tilt_degrees, -90, 90);
      const float live = std::max(0.0f, std::fabs(tilt) - kTiltDeadZoneDegrees);
      // With the 3 and 35 degree limits, a tilt of 19 gives 16 / 32 = 0.5; beyond 35 the value
      // passes 1 and is clamped on return.
      out.steer = std::copysign(live / (kTiltFullDegrees - kTiltDeadZoneDegrees), tilt);
      break;
    }
    case ControllerMode::Joystick:
      out.steer = raw.joystick_x;
      break;
    case ControllerMode::TouchScreen:
      out.steer = static_cast<float>(raw.right) - static_cast<float>(raw.left);
      break;
  }
  return sanitized(out);
}

}  // namespace vehicle
