#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat Quat::axis_angle(const Vec3& axis, float degrees) {
  const float len = glm::length(axis);
  if (len == 0.0f) return {};
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat Quat::euler(const Vec3& d) {
  // Applying z first, then x, then y means q = qy * qx * qz.
  return axis_angle({0, 1, 0}, d.y) * axis_angle({1, 0, 0}, d.x) * axis_angle({0, 0, 1}, d.z);
}

Quat Quat::operator*(const Quat& o) const {
  return glm::quat(*this) * glm::quat(o);
}

Vec3 Quat::rotate(const Vec3& v) const {
  return glm::quat(*this) * v;
}

Quat Quat::normalized() const {
  const float n = glm::length(glm::quat(*this));
  if (n == 0.0f || !std::isfinite(n)) return {};
  return glm::quat(*this) / n;
}

static float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 Quat::to_euler() const {
  // Matrix of q = qy * qx * qz; x comes from the m12 element, then y and z from the rest.
  const Quat q = normalized();
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // -sin(x)
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  const float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.9999f) {
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold z into y.
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  }
  return {wrap360(ax * kRadToDeg), wrap360(ay * kRadToDeg), wrap360(az * kRadToDeg)};
}

}  // namespace engine
