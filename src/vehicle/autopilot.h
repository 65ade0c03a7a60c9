#pragma once
// Drives a route as a careful driver with cargo would: pure-pursuit steering towards a point ahead
// on the road, and a speed plan that keeps the sideways pull in bends and the braking below what
// lets boxes slide, braking early enough for the bends ahead. Pure logic over the truck's pose.
#include <vector>

#include "engine/math.h"
#include "vehicle/driver_input.h"
#include "vehicle/route.h"
#include "vehicle/truck_spec.h"

namespace vehicle {

struct AutopilotParams {
  float wheelbase = 3.4f;
  float max_steer_deg = 34;
  float steer_fade_speed = 15;  // the truck's lock halves at this speed
  float cruise_speed = 16;      // m/s
  float lateral_accel = 1.6f;   // m/s² allowed in bends
  float decel = 2.0f;           // m/s² planned braking
  float lookahead_min = 7;      // m
  float lookahead_time = 0.8f;  // s of travel added to the lookahead
};

// Parameters that fit a truck of the table.
AutopilotParams autopilot_params(const TruckSpec& spec);

struct VehiclePose {
  engine::Vec3 position;
  engine::Vec3 forward;  // unit vector of the truck's nose
  float speed = 0;       // along forward, m/s
};

class Autopilot {
 public:
  Autopilot(const Route& route, AutopilotParams params);

  DriverInput drive(const VehiclePose& pose, float dt);

  float progress() const { return s_; }
  bool finished() const { return s_ >= route_.length() - 1.0f; }
  float target_speed() const { return target_; }
  // The planned speed at an arc length.
  float planned_speed(float s) const;

 private:
  const Route& route_;
  AutopilotParams p_;
  std::vector<float> plan_;  // planned speed per metre of route
  float s_ = 0;
  float target_ = 0;
  float integral_ = 0;
  float throttle_ = 0;
  bool braking_ = false;
};

}  // namespace vehicle
