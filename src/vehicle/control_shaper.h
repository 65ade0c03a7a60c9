#pragma once
// How the player's controls become the driver's input. Analogue controls (the on-screen wheel,
// the tilt, a stick, a trigger) keep their value, past a small dead zone. The pushes (keys,
// gamepad buttons, the on-screen steering buttons and pedals) are only on or off, so they are
// eased: the steering moves toward its target at a rate that falls with speed and returns to
// centre once released, and reaches only as far as keeps the truck's sideways pull under what the
// cargo stands at that speed; gas and brake ramp in and out. Without this a tap throws the wheels
// to full lock and a box off the bed.
#include "vehicle/driver_input.h"
#include "vehicle/mobile_controller.h"
#include "vehicle/truck_spec.h"

namespace vehicle {

struct ShapingRates {
  float steer_rate = 2.2f;              // share of the reach per second, at a standstill
  float return_rate = 2.4f;             // per second, toward the centre once released or reversed
  float steer_rate_fade = 8.0f;         // m/s at which both steering rates have halved
  float lateral_accel = 3.0f;           // m/s² of sideways pull a held key may reach
  float min_reach = 0.12f;              // share of the lock a key reaches at any speed
  float gas_in = 1.5f, gas_out = 4.0f;  // per second
  float brake_in = 2.5f, brake_out = 5.0f;  // per second
  float wheel_dead_zone = 4.0f;             // degrees of the on-screen wheel
  float stick_dead_zone = 0.12f;            // of the stick's travel
};

// What the steering's reach needs to know about the truck.
struct SteerGeometry {
  float wheelbase = 3.4f;
  float max_steer_deg = 34;
};
SteerGeometry steer_geometry(const TruckSpec& spec);

// The share of the truck's lock (0..1) whose turn pulls sideways with `lateral_accel` at `speed`,
// never below `min_reach`. The driving model itself narrows the lock with speed; this narrows it
// further for a control that can only be all the way on.
float push_reach(const SteerGeometry& g, float speed, float lateral_accel, float min_reach);

// How fast the eased steering moves at `speed` (share of the lock per second): turning in toward
// the reach, or back toward the centre.
float push_steer_rate(const ShapingRates& r, bool turning_in, float speed);

// An analogue value keeps its value outside its dead zone and reads 0 inside it (and for NaN).
float outside_dead_zone(float v, float dead);

class ControlShaper {
 public:
  explicit ControlShaper(ShapingRates rates = {}) : rates_(rates) {}

  // One frame of `dt` seconds of game time with the truck at `speed` (m/s along its nose).
  DriverInput step(ControllerMode mode, const RawControls& raw, const SteerGeometry& g, float speed,
                   float dt);

  // The eased parts alone, as the last step left them.
  float push_steer() const { return steer_; }
  float push_gas() const { return gas_; }
  float push_brake() const { return brake_; }
  const ShapingRates& rates() const { return rates_; }

 private:
  ShapingRates rates_;
  float steer_ = 0, gas_ = 0, brake_ = 0;
};

}  // namespace vehicle
