#pragma once
// Column-major 4x4 matrices for the world renderer, as OpenGL takes them: glm's, with the
// builders the renderer names and the engine's own view (look_at).
#include <glm/mat4x4.hpp>

#include "engine/math.h"

namespace render {

struct Mat4 : glm::mat4 {
  Mat4() = default;                           // the identity
  Mat4(const glm::mat4& m) : glm::mat4(m) {}  // NOLINT: implicit, from glm's results

  float& at(int row, int col) { return (*this)[col][row]; }
  float at(int row, int col) const { return (*this)[col][row]; }
  const float* data() const { return &(*this)[0][0]; }

  Mat4 operator*(const Mat4& o) const { return glm::mat4(*this) * glm::mat4(o); }
  // The point after the projective divide (none when w is 0).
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

// Unit length; the zero vector stays zero (glm's normalize would give NaN).
engine::Vec3 normalize(const engine::Vec3& v);

}  // namespace render
