#include "render/mat4.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

namespace render {

engine::Vec3 normalize(const engine::Vec3& v) {
  return engine::length(v) > 0 ? glm::normalize(v) : engine::Vec3{0, 0, 0};
}

engine::Vec3 Mat4::transform_point(const engine::Vec3& p) const {
  const glm::vec4 h = glm::mat4(*this) * glm::vec4(p, 1);
  return h.w != 0 ? engine::Vec3(h) / h.w : engine::Vec3(h);
}

Mat4 Mat4::translation(const engine::Vec3& t) {
  return glm::translate(glm::mat4(1), t);
}

Mat4 Mat4::scaling(const engine::Vec3& s) {
  return glm::scale(glm::mat4(1), s);
}

Mat4 Mat4::rotation(const engine::Quat& q) {
  return glm::mat4_cast(glm::quat(q));
}

Mat4 Mat4::trs(const engine::Vec3& t, const engine::Quat& q, const engine::Vec3& s) {
  return glm::scale(glm::translate(glm::mat4(1), t) * glm::mat4_cast(glm::quat(q)), s);
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float n, float f) {
  return glm::perspective(fov_y_degrees * engine::kDegToRad, aspect, n, f);
}

Mat4 Mat4::look_at(const engine::Vec3& eye, const engine::Vec3& target, const engine::Vec3& up) {
  // glm's left-handed view has the engine's basis (forward, right = up x forward, true up); the
  // z row turned over puts forward at -z, as OpenGL looks.
  glm::mat4 r = glm::lookAtLH(eye, target, up);
  for (int c = 0; c < 4; ++c) r[c][2] = -r[c][2];
  return r;
}

}  // namespace render
