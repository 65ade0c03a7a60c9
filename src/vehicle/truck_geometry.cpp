/*
 * Computes where a truck's boxes, wheels and cargo go, purely from its table entry. Nothing is
 * stored, so the builder and the driving model get the same numbers whenever they ask. Wheel
 * mounts are given relative to the centre of mass; the other results stay in the truck's frame.
 */
#include "vehicle/truck_geometry.h"

#include <algorithm>

namespace vehicle {
namespace {

using engine::Vec3;

constexpr float kGravity = 9.81f;
constexpr float kFloor = 0.2f;
constexpr float kWall = 0.1f;
constexpr float kHeadboardExtra = 0.6f;  // the bed's front wall stands taller, guarding the cab
constexpr float kBoxGap = 0.04f;
constexpr float kVolumeMargin = 0.3f;    // how far past the walls a box may lean before it is lost
constexpr float kVolumeHeadroom = 1.2f;  // above the top layer: a bounce is not a loss

float body_width(const TruckSpec& s) {
  return s.track + 0.3f;
}
float bed_front(const TruckSpec& s) {
  return bed_center_z(s) + s.bed_length * 0.5f;
}
float bed_rear(const TruckSpec& s) {
  return bed_center_z(s) - s.bed_length * 0.5f;
}

}  // namespace

Vec3 center_of_mass(const TruckSpec& s) {
  return {0, s.com_height, 0};
}

std::vector<WheelMount> wheel_mounts(const TruckSpec& s) {
  std::vector<WheelMount> out;
  const float wheels = static_cast<float>(s.axle_count * 2);
  // How far the springs sink under the truck's own weight; mass cancels because stiffness is per
  // kg. Four wheels at stiffness 25 give 9.81 / 100 = 0.098 m, never more than the travel.
  const float compression =
      std::min(kGravity / (wheels * s.suspension_stiffness), kSuspensionTravel);
  // With radius 0.5 and com_height 1.0 this is 0.5 + 0.45 - 0.098 - 1.0 = -0.148, just below the
  // centre of mass.
  const float y = s.wheel_radius + kSuspensionRest - compression - s.com_height;
  for (int a = 0; a < s.axle_count; ++a) {
    const Axle& axle = s.axles[static_cast<std::size_t>(a)];
    // The order fixes the wheel index: axle a has wheels 2a and 2a + 1. The driving model uses it
    // for mounts, Bullet wheels and wheel objects alike, so changing it here affects them all.
    for (float side : {-1.0f, 1.0f})
      out.push_back({{side * s.track * 0.5f, y, axle.z}, axle.steered, axle.driven});
  }
  return out;
}

std::vector<BoxPart> chassis_parts(const TruckSpec& s) {
  const float w = body_width(s);
  const float front = chassis_front(s);
  const float length = chassis_length(s);
  const float frame_bottom = std::max(0.45f, s.wheel_radius * 0.9f);
  // The frame reaches up to the underside of the bed floor but stays at least 0.2 m thick when the
  // bed is low.
  const float frame_top = std::max(frame_bottom + 0.2f, s.bed_floor - kFloor);
  const float floor_y = s.bed_floor - kFloor * 0.5f;
  const float wall_y = s.bed_floor + s.wall_height * 0.5f;
  const float bz = bed_center_z(s), bl = s.bed_length * 0.5f, bw = s.bed_width * 0.5f;
  const float head = s.wall_height + kHeadboardExtra;
  // Walls stand outside the bed's length and width, so the load space keeps its full size.
  return {
      {{0, (frame_bottom + frame_top) * 0.5f, front - length * 0.5f},
       {w * 0.5f, (frame_top - frame_bottom) * 0.5f, length * 0.5f}},
      {{0, (frame_top + s.cab_height) * 0.5f, front - s.cab_length * 0.5f},
       {w * 0.5f, (s.cab_height - frame_top) * 0.5f, s.cab_length * 0.5f}},
      {{0, floor_y, bz}, {bw + kWall, kFloor * 0.5f, bl + kWall}},
      {{-(bw + kWall * 0.5f), wall_y, bz}, {kWall * 0.5f, s.wall_height * 0.5f, bl}},
      {{bw + kWall * 0.5f, wall_y, bz}, {kWall * 0.5f, s.wall_height * 0.5f, bl}},
      {{0, wall_y, bed_rear(s) - kWall * 0.5f}, {bw + kWall, s.wall_height * 0.5f, kWall * 0.5f}},
      {{0, s.bed_floor + head * 0.5f, bed_front(s) + kWall * 0.5f},
       {bw + kWall, head * 0.5f, kWall * 0.5f}},
  };
}

std::vector<Vec3> cargo_positions(const TruckSpec& s) {
  const CargoLayout& c = s.cargo;
  // Two columns of 0.8 m boxes have a pitch of 0.84 and sit at x = -0.42 and 0.42. The small gaps
  // keep boxes from starting in contact with each other, the floor or the headboard.
  const float pitch = c.box + kBoxGap;
  std::vector<Vec3> bottom;
  for (int r = 0; r < c.rows; ++r)
    for (int col = 0; col < c.columns; ++col)
      bottom.push_back(
          {(static_cast<float>(col) - static_cast<float>(c.columns - 1) * 0.5f) * pitch,
           s.bed_floor + c.box * 0.5f + 0.01f,
           bed_front(s) - kBoxGap - c.box * 0.5f - static_cast<float>(r) * pitch});
  std::vector<Vec3> out = bottom;
  // Each upper box needs one beneath it, so the second layer is cut to the size of the first.
  for (int t = 0; t < c.top && t < static_cast<int>(bottom.size()); ++t)
    out.push_back(bottom[static_cast<std::size_t>(t)] + Vec3{0, c.box + 0.02f, 0});
  return out;
}

BoxPart cargo_volume(const TruckSpec& s) {
  const float layers = s.cargo.top > 0 ? 2.0f : 1.0f;
  // Starting halfway down the floor slab makes a box lying on the bed overlap the volume. With the
  // floor at 1.2 and two layers of 0.8 m boxes, it spans 1.1 to 4.0.
  const float bottom = s.bed_floor - kFloor * 0.5f;
  const float top = s.bed_floor + layers * s.cargo.box + kVolumeHeadroom;
  return {{0, (bottom + top) * 0.5f, bed_center_z(s)},
          {s.bed_width * 0.5f + kVolumeMargin, (top - bottom) * 0.5f,
           s.bed_length * 0.5f + kVolumeMargin}};
}

// The builder names the wheel children with this and the truck finds them by it.
std::string wheel_object_name(int i) {
  return "Wheel" + std::to_string(i);
}

}  // namespace vehicle
