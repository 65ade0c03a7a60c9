/*
 * Wraps one Bullet body and converts between its pose and that of its object, which differ by the
 * shape's offset. place turns an object pose into a body pose; object_position and object_rotation
 * turn it back, and the world uses both directions around each step. The Bullet body has no motion
 * state, so poses pass only through these calls.
 */
#include "physics/rigid_body.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/game_object.h"
#include "physics/bullet_math.h"
#include "physics/collision_groups.h"
#include "physics/physics_world.h"

namespace physics {

RigidBody::RigidBody(PhysicsWorld& world, Shape shape, RigidBodyDesc desc)
    : Body(world), shape_(std::move(shape)), desc_(desc) {
  btVector3 inertia(0, 0, 0);
  // Bullet treats mass 0 as static, so a negative mass becomes 0, in agreement with is_static.
  const float mass = desc_.mass > 0 ? desc_.mass : 0.0f;
  if (mass > 0) shape_.bt()->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape_.bt(), inertia);
  info.m_friction = desc_.friction;
  info.m_restitution = desc_.restitution;
  info.m_linearDamping = desc_.linear_damping;
  info.m_angularDamping = desc_.angular_damping;
  body_ = std::make_unique<btRigidBody>(info);
  // Stored as a Body*, the very type that raycast casts the untyped pointer back to.
  body_->setUserPointer(static_cast<Body*>(this));
  body_->setUserIndex(static_cast<int>(id()));
  if (desc_.always_active) body_->setActivationState(DISABLE_DEACTIVATION);
}

RigidBody::~RigidBody() {
  // Leave the world while the Bullet body still exists.
  leave_simulation();
}

void RigidBody::enter(btDiscreteDynamicsWorld& w) {
  if (is_static())
    w.addRigidBody(body_.get(), kGroupStatic, kMaskStatic);
  else
    w.addRigidBody(body_.get(), kGroupDynamic, kMaskDynamic);
  parked_ = false;
}

void RigidBody::leave(btDiscreteDynamicsWorld& w) {
  w.removeRigidBody(body_.get());
}

// With offset (0, 1, 0), an upright object at (5, 0, 0) puts the body's origin at (5, 1, 0).
// Velocity is untouched, so a moving body carries on from its new place. The interpolation pose is
// set too, or Bullet would keep the old one there.
void RigidBody::place(const engine::Vec3& position, const engine::Quat& rotation) {
  const engine::Quat q = rotation.normalized();
  const engine::Vec3 origin = position + q.rotate(shape_.offset());
  btTransform t(to_bt(q), to_bt(origin));
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  // A sleeping body would otherwise hang at its new pose without falling.
  if (!desc_.always_active) body_->activate(true);
}

engine::Vec3 RigidBody::object_position() const {
  const btTransform& t = body_->getWorldTransform();
  return from_bt(t.getOrigin()) - from_bt(t.getRotation()).rotate(shape_.offset());
}

engine::Quat RigidBody::object_rotation() const {
  return from_bt(body_->getWorldTransform().getRotation()).normalized();
}

engine::Vec3 RigidBody::linear_velocity() const {
  return from_bt(body_->getLinearVelocity());
}
engine::Vec3 RigidBody::angular_velocity() const {
  return from_bt(body_->getAngularVelocity());
}

void RigidBody::set_velocity(const engine::Vec3& linear, const engine::Vec3& angular) {
  // One non-finite vector rejects the whole call, so linear and angular velocity change together
  // or not at all.
  if (is_static() || !finite(linear) || !finite(angular)) return;
  body_->setLinearVelocity(to_bt(linear));
  body_->setAngularVelocity(to_bt(angular));
  if (!desc_.always_active) body_->activate(true);
}

void RigidBody::teleport(const engine::Vec3& position, const engine::Quat& rotation) {
  if (!finite(position) || !finite(rotation)) return;
  engine::Transform& tr = game_object().transform();
  tr.set_position(position);
  tr.set_rotation(rotation);
  // Uses the pose as the object reads it back, so that body and object agree.
  place(tr.position(), tr.rotation());
  set_velocity({}, {});
  body_->clearForces();
}

}  // namespace physics
