#include "engine/transform.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

const Transform* Transform::parent() const {
  const GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::touched() {
  changed_at_ = owner_.engine().next_transform_tick();
}

bool Transform::world_fresh() const {
  if (world_at_ == 0) return false;
  for (const Transform* t = this; t; t = t->parent())
    if (t->changed_at_ > world_at_) return false;
  return true;
}

// Each level composes its parent's world pose with its own, in the same operations and order as
// composing level by level from the root, so a kept pose is bit for bit a fresh one.
WorldPose Transform::pose() const {
  const Transform* p = parent();
  if (!p) return {local_position_, local_rotation_};
  if (world_fresh()) return world_;
  const WorldPose up = p->pose();
  world_ = {up.position + up.rotation.rotate(local_position_),
            (up.rotation * local_rotation_).normalized()};
  world_at_ = owner_.engine().transform_clock();
  return world_;
}

void Transform::set_position(const Vec3& world) {
  const Transform* p = parent();
  if (p) {
    const WorldPose up = p->pose();
    local_position_ = up.rotation.conjugate().rotate(world - up.position);
  } else {
    local_position_ = world;
  }
  touched();
}

void Transform::set_rotation(const Quat& world) {
  const Transform* p = parent();
  local_rotation_ = (p ? p->pose().rotation.conjugate() * world : world).normalized();
  touched();
}

void Transform::set_local_position(const Vec3& p) {
  local_position_ = p;
  touched();
}

void Transform::set_local_rotation(const Quat& q) {
  local_rotation_ = q.normalized();
  touched();
}

void Transform::rotate_local(const Vec3& axis, float degrees) {
  local_rotation_ = (local_rotation_ * Quat::axis_angle(axis, degrees)).normalized();
  touched();
}

}  // namespace engine
