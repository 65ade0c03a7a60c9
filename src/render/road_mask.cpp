/*
 * Paints the roads into a grid of weights by walking each course's centre line segment by segment
 * and visiting just the samples near it. Each sample keeps the highest weight any segment gave it,
 * so the order of courses and segments does not matter.
 */
#include "render/road_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/height_grid.h"
#include "vehicle/courses.h"

namespace render {
namespace {

// The road's edge blends into the ground over this width (metres).
constexpr float kEdgeBlend = 1.0f;

// The projection is clamped to the segment, so past an end the distance is to that end point. A
// segment of zero length counts as a point.
float segment_distance(float px, float pz, const engine::Vec3& a, const engine::Vec3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  const float t =
      len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (a.x + t * dx), pz - (a.z + t * dz));
}

}  // namespace

std::vector<float> road_mask(const physics::HeightGrid& grid, int stride, int nx, int nz) {
  std::vector<float> mask(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), 0.0f);
  const bool is_map = std::fabs(grid.size_x() - vehicle::kMapSize) < 1e-3f &&
                      std::fabs(grid.size_z() - vehicle::kMapSize) < 1e-3f;
  // Returns the mask at full size and all zero, so a caller can index it either way.
  if (!is_map || stride <= 0) return mask;
  const float step = grid.cell() * static_cast<float>(stride);
  const float reach = vehicle::kRoadHalfWidth + kEdgeBlend;
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    // The line the map cuts its road along, bends and all.
    const std::vector<engine::Vec3> pts = vehicle::road_centre_line(level);
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
      const engine::Vec3 &a = pts[k], &b = pts[k + 1];
      // The box round the segment is widened by `reach` and rounded outwards, then cut to the
      // mask; a segment off the grid leaves an empty range.
      const int i0 = std::max(
          0, static_cast<int>(std::floor((std::min(a.x, b.x) - reach - grid.origin_x()) / step)));
      const int i1 = std::min(
          nx - 1,
          static_cast<int>(std::ceil((std::max(a.x, b.x) + reach - grid.origin_x()) / step)));
      const int j0 = std::max(
          0, static_cast<int>(std::floor((std::min(a.z, b.z) - reach - grid.origin_z()) / step)));
      const int j1 = std::min(
          nz - 1,
          static_cast<int>(std::ceil((std::max(a.z, b.z) + reach - grid.origin_z()) / step)));
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
          const float x = grid.origin_x() + static_cast<float>(i) * step;
          const float z = grid.origin_z() + static_cast<float>(j) * step;
          const float d = segment_distance(x, z, a, b);
          // Full weight up to the road's half width, then a linear fall over the blend: 0.25 m
          // beyond the edge gives 0.75.
          const float v = std::clamp((reach - d) / kEdgeBlend, 0.0f, 1.0f);
          float& m = mask[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                          static_cast<std::size_t>(i)];
          m = std::max(m, v);
        }
    }
  }
  return mask;
}

}  // namespace render
