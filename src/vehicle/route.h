#pragma once
// A drivable path: control points smoothed (centripetal Catmull-Rom) into a dense centre line with
// a sample every couple of metres, each with its arc length and signed curvature. Terrain presses
// roads along it; the autopilot and checkpoints follow it.
#include <span>
#include <vector>

#include "engine/math.h"

namespace vehicle {

class Route {
 public:
  explicit Route(std::span<const engine::Vec3> control_points, float spacing = 2.0f);

  const std::vector<engine::Vec3>& points() const { return points_; }
  float length() const { return s_.empty() ? 0.0f : s_.back(); }
  float spacing() const { return spacing_; }

  // Values at an arc length (clamped to the route), interpolated between samples.
  engine::Vec3 point_at(float s) const;
  // Unit direction of travel in the ground plane.
  engine::Vec3 direction_at(float s) const;
  // Curvature in the ground plane (1/m), positive when the road bends right (clockwise seen from
  // above, towards +x when heading +z).
  float curvature_at(float s) const;
  // Heading in degrees about y, the engine's way (0 = +z, 90 = +x).
  float heading_at(float s) const;
  // Road grade (rise over run) at an arc length.
  float grade_at(float s) const;

  // Arc length of the point of the route nearest to `p` in the ground plane. With a hint the search
  // looks only within `window` metres of it, so a route that passes near itself is not confused.
  float project(const engine::Vec3& p, float hint = -1.0f, float window = 40.0f) const;
  // Distance in the ground plane from `p` to the route, signed: positive right of the centre line.
  float lateral_offset(const engine::Vec3& p, float s) const;

 private:
  std::size_t index_at(float s, float& frac) const;
  float spacing_;
  std::vector<engine::Vec3> points_;
  std::vector<float> s_;
  std::vector<float> curvature_;
};

}  // namespace vehicle
