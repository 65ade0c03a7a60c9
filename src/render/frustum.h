#pragma once
// The six planes of a camera's view volume, taken from its view-projection matrix, for throwing
// away what cannot be on screen before the GPU is asked to draw it.
#include <array>

#include "engine/math.h"
#include "render/mat4.h"

namespace render {

class Frustum {
 public:
  Frustum() = default;  // sees everything
  explicit Frustum(const Mat4& view_proj);
  // False only when the box lies wholly outside one of the planes (a box that straddles a
  // corner may pass: the test is cheap and never wrong the other way).
  bool sees_box(const engine::Vec3& lo, const engine::Vec3& hi) const;
  bool sees_sphere(const engine::Vec3& centre, float radius) const;

 private:
  // a x + b y + c z + d >= 0 inside, normalised so that the value is a distance.
  std::array<std::array<float, 4>, 6> planes_{};
};

}  // namespace render
