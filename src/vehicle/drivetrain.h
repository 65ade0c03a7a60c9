#pragma once
// The truck's driving model without the physics: an automatic gearbox over a torque curve, a speed
// governor, brakes, backing up, a parking brake, and the air and rolling resistance. Pure, so the
// shift points and limits can be tested on their own.
#include "vehicle/driver_input.h"

namespace vehicle {

struct DrivetrainSpec {
  float engine_force = 14000;  // N at the wheels in first gear at peak torque
  float top_speed = 22;        // m/s
  float brake_force = 26000;   // N
  int gears = 5;
  float reverse_speed = 5;   // m/s
  float shift_time = 0.25f;  // s without drive while the gear changes
};

struct DrivetrainState {
  int gear = 1;  // 1..gears, or -1 backing up
  float shift_left = 0;
};

struct DriveCommand {
  float drive_force = 0;  // N along the truck's forward axis, all driven wheels together
  float brake_force = 0;  // N, all wheels together
  bool parked = false;    // standing with no pedal: hold the truck where it is
};

// Top speed reachable in a gear.
float gear_top_speed(const DrivetrainSpec& spec, int gear);
// Fraction of peak torque at an engine speed given as a fraction of the redline (0..1+).
float torque_curve(float rpm);

// One step: shifts as needed and turns the pedals into forces. `speed` is the truck's velocity
// along its own forward axis (negative backing up).
DriveCommand drivetrain_step(const DrivetrainSpec& spec, DrivetrainState& state,
                             const DriverInput& input, float speed, float dt);

// Air drag plus rolling resistance against motion at `speed` (m/s, magnitude), N.
float resistance(float drag_area, float mass, float speed);

}  // namespace vehicle
