#pragma once
// Column-major 4x4 matrices for the world renderer, as OpenGL takes them.
#include <array>

#include "engine/math.h"

namespace render {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  Mat4 operator*(const Mat4& o) const;
  engine::Vec3 transform_point(const engine::Vec3& p) const;

  static Mat4 translation(const engine::Vec3& t);
  static Mat4 scaling(const engine::Vec3& s);
  static Mat4 rotation(const engine::Quat& q);
  // Position, rotation and per-axis scale in one.
  static Mat4 trs(const engine::Vec3& t, const engine::Quat& q, const engine::Vec3& s);
  static Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
  // The engine's world has x to the right of z (forward); the view mirrors z so that the image
  // is not mirrored in OpenGL's right-handed clip space.
  static Mat4 look_at(const engine::Vec3& eye, const engine::Vec3& target, const engine::Vec3& up);
};

engine::Vec3 normalize(const engine::Vec3& v);

}  // namespace render
