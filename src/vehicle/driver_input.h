#pragma once
// What the driver asks of a truck, whoever the driver is: a player through one of the phone's
// control modes, the autopilot, or a test. Steer -1 is full left, +1 full right.
#include "vehicle/mobile_controller.h"

namespace vehicle {

struct DriverInput {
  float steer = 0;     // -1 .. 1
  float throttle = 0;  // 0 .. 1
  float brake = 0;     // 0 .. 1; held at a standstill it backs the truck up
};

// NaN reads as 0, everything else is clamped to its range.
DriverInput sanitized(const DriverInput& in);

// The raw state of the controls. The phone's steering comes from the control of the current mode;
// its pedals are the same in every mode. The pushes are the controls that are only on or off
// (keys, gamepad buttons, the on-screen pedals), which the control shaper eases in and out.
struct RawControls {
  float wheel_degrees = 0;  // on-screen steering wheel, + clockwise
  float tilt_degrees = 0;   // device roll, + tilted right
  float joystick_x = 0;     // -1 .. 1
  bool left = false;        // touch buttons
  bool right = false;
  float gas = 0;           // 0 .. 1, a pedal that gives as much as it is pressed (a trigger)
  float brake = 0;         // 0 .. 1
  bool push_left = false;  // in every mode
  bool push_right = false;
  bool push_gas = false;
  bool push_brake = false;
};

// Lock of the on-screen wheel and the tilt that give a full steer.
inline constexpr float kWheelLockDegrees = 270;
inline constexpr float kTiltFullDegrees = 35;
inline constexpr float kTiltDeadZoneDegrees = 3;

// Steering wheel, tilt and joystick steer in proportion; the touch buttons steer all or nothing.
// The pushes are not read here: they need the shaper's rates (control_shaper.h).
DriverInput map_controls(ControllerMode mode, const RawControls& raw);

}  // namespace vehicle
