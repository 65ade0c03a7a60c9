#pragma once
// Where a truck's parts sit, from its table entry: the chassis boxes, the wheels, the cargo boxes
// on the bed and the volume over the bed. Positions are in the truck's frame (origin on the ground
// midway between the outer axles) unless they say otherwise.
#include <string>
#include <vector>

#include "engine/math.h"
#include "vehicle/truck_spec.h"

namespace vehicle {

inline constexpr float kSuspensionRest = 0.45f;
inline constexpr float kSuspensionTravel = 0.30f;

struct BoxPart {
  engine::Vec3 center;
  engine::Vec3 half;
};

struct WheelMount {
  engine::Vec3 connection;  // in the chassis body's frame, whose origin is the centre of mass
  bool steered = false;
  bool driven = false;
};

engine::Vec3 center_of_mass(const TruckSpec& s);
// Left then right wheel of each axle, front to back; mounted so that a truck at rest has its
// origin on the ground.
std::vector<WheelMount> wheel_mounts(const TruckSpec& s);
// Frame, cab, bed floor and its four walls.
std::vector<BoxPart> chassis_parts(const TruckSpec& s);
// Centres of the cargo boxes: the bottom layer from the front, then the top layer.
std::vector<engine::Vec3> cargo_positions(const TruckSpec& s);
// The trigger volume over the bed: a box that leaves it has fallen off.
BoxPart cargo_volume(const TruckSpec& s);

std::string wheel_object_name(int i);

}  // namespace vehicle
