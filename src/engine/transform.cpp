#include "engine/transform.h"

#include "engine/game_object.h"

namespace engine {

const Transform* Transform::parent() const {
  const GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transform_point(local_position_) : local_position_;
}

void Transform::set_position(const Vec3& world) {
  const Transform* p = parent();
  local_position_ = p ? p->rotation().conjugate().rotate(world - p->position()) : world;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? (p->rotation() * local_rotation_).normalized() : local_rotation_;
}

void Transform::set_rotation(const Quat& world) {
  const Transform* p = parent();
  local_rotation_ = (p ? p->rotation().conjugate() * world : world).normalized();
}

void Transform::rotate_local(const Vec3& axis, float degrees) {
  local_rotation_ = (local_rotation_ * Quat::axis_angle(axis, degrees)).normalized();
}

}  // namespace engine
