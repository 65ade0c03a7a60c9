#pragma once
// Conversions between the engine's vectors and quaternions and Bullet's. Bullet is built in single
// precision here, so nothing is lost either way.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "engine/math.h"

namespace physics {

inline btVector3 to_bt(const engine::Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion to_bt(const engine::Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline engine::Vec3 from_bt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline engine::Quat from_bt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

inline bool finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(const engine::Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool finite(const btVector3& v) {
  return finite(from_bt(v));
}
inline bool finite(const btTransform& t) {
  return finite(t.getOrigin()) && finite(t.getBasis().getRow(0)) &&
         finite(t.getBasis().getRow(1)) && finite(t.getBasis().getRow(2));
}

}  // namespace physics
