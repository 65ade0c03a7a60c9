#include "engine/transform.h"

#include "engine/game_object.h"

namespace engine {

const Transform* Transform::parent() const {
  const GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Each level composes its parent's world pose once (the parent's rotation is not worked out again
// for its position), with the same operations in the same order as composing them one by one.
WorldPose Transform::pose() const {
  const Transform* p = parent();
  if (!p) return {local_position_, local_rotation_};
  const WorldPose up = p->pose();
  return {up.position + up.rotation.rotate(local_position_),
          (up.rotation * local_rotation_).normalized()};
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return local_position_;
  const WorldPose up = p->pose();
  return up.position + up.rotation.rotate(local_position_);
}

void Transform::set_position(const Vec3& world) {
  const Transform* p = parent();
  if (!p) {
    local_position_ = world;
    return;
  }
  const WorldPose up = p->pose();
  local_position_ = up.rotation.conjugate().rotate(world - up.position);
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
