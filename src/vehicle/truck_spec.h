#pragma once
// The nine trucks of the garage as one table. Lengths in metres along the truck's own axes (z
// forward, y up), measured from its origin, which lies on the ground midway between the front and
// the rearmost axle; masses in kg, forces in N, speeds in m/s.
#include <array>
#include <string_view>

namespace vehicle {

inline constexpr int kTruckCount = 9;
// The driving model narrows the steering lock with speed: at this speed (m/s) it has halved.
inline constexpr float kSteerFadeSpeed = 15.0f;
inline constexpr int kMaxAxles = 3;

struct Axle {
  float z = 0;
  bool steered = false;
  bool driven = false;
};

struct CargoLayout {
  float box = 0.8f;  // edge of a cube
  float box_mass = 70;
  int columns = 2;  // across the bed
  int rows = 3;     // along the bed
  int top = 2;      // boxes of a second layer, from the front
};

struct Colour {
  float r = 1, g = 1, b = 1;
};

struct TruckSpec {
  std::string_view name;
  float mass;
  float engine_force;  // at the wheels in first gear
  float top_speed;     // the governor's limit
  float brake_force;   // all wheels together
  float grip;          // tyre friction coefficient
  float drag_area;     // drag coefficient times frontal area, m²
  float wheel_radius;
  float track;  // between the wheel centres of an axle
  int axle_count;
  std::array<Axle, kMaxAxles> axles;
  float max_steer_deg;
  float suspension_stiffness;  // spring rate per kg of truck, 1/s²
  float roll_influence;        // how much of the tyres' side force rolls the body (0..1)
  float com_height;            // centre of mass above the ground
  float cab_length, cab_height;
  float bed_length, bed_width, bed_floor, wall_height;
  CargoLayout cargo;
  Colour colour;
  int gears;
};

const std::array<TruckSpec, kTruckCount>& truck_specs();
// The truck of a garage index; out-of-range indices take the first truck.
const TruckSpec& truck_spec(int index);

// Derived geometry shared by the builder and the driving model.
float wheelbase(const TruckSpec& s);
float chassis_front(const TruckSpec& s);  // z of the front bumper
float chassis_length(const TruckSpec& s);
float bed_center_z(const TruckSpec& s);
int cargo_count(const TruckSpec& s);
float cargo_mass(const TruckSpec& s);

}  // namespace vehicle
