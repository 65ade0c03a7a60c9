#include "render/frustum.h"

#include <cmath>

namespace render {

Frustum::Frustum(const Mat4& m) {
  // Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
  for (int k = 0; k < 6; ++k) {
    const int row = k / 2;
    const float sign = (k % 2 == 0) ? 1.0f : -1.0f;
    std::array<float, 4>& p = planes_[static_cast<std::size_t>(k)];
    for (int c = 0; c < 4; ++c) p[static_cast<std::size_t>(c)] = m.at(3, c) + sign * m.at(row, c);
    const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (len > 0)
      for (float& v : p) v /= len;
  }
}

bool Frustum::sees_box(const engine::Vec3& lo, const engine::Vec3& hi) const {
  for (const auto& p : planes_) {
    // The corner furthest along the plane's normal.
    const float x = p[0] >= 0 ? hi.x : lo.x, y = p[1] >= 0 ? hi.y : lo.y,
                z = p[2] >= 0 ? hi.z : lo.z;
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
  }
  return true;
}

bool Frustum::sees_sphere(const engine::Vec3& c, float r) const {
  for (const auto& p : planes_)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

}  // namespace render
