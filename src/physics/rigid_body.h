#pragma once
// A collider with a rigid body: static when its mass is 0 (terrain, walls), else moving. The body
// follows its object when game code moves the object, and writes its pose back to the object after
// every step.
#include <functional>
#include <memory>

#include "physics/body.h"
#include "physics/shape.h"

class btRigidBody;

namespace physics {

struct RigidBodyDesc {
  float mass = 0;
  float friction = 0.8f;
  float restitution = 0;
  float linear_damping = 0;
  float angular_damping = 0.05f;
  // Never put to sleep (a vehicle must react to its input at once).
  bool always_active = false;
};

class RigidBody final : public Body {
 public:
  RigidBody(PhysicsWorld& world, Shape shape, RigidBodyDesc desc = {});
  ~RigidBody() override;
  std::string_view class_name() const override { return "RigidBody"; }

  btRigidBody& bt() { return *body_; }
  const btRigidBody& bt() const { return *body_; }
  const Shape& shape() const { return shape_; }
  bool is_static() const { return desc_.mass <= 0; }
  float mass() const { return desc_.mass; }

  engine::Vec3 linear_velocity() const;
  engine::Vec3 angular_velocity() const;
  void set_velocity(const engine::Vec3& linear, const engine::Vec3& angular);
  // Puts object and body at a pose (of the object) at rest.
  void teleport(const engine::Vec3& position, const engine::Quat& rotation);
  // The object's pose that the body's current state gives.
  engine::Vec3 object_position() const;
  engine::Quat object_rotation() const;

  // Called when the body's origin leaves the world's bounds; without a handler the body is taken
  // out of the simulation and stays where it last was.
  using OutOfBoundsHandler = std::function<void(RigidBody&)>;
  void set_out_of_bounds_handler(OutOfBoundsHandler h) { out_of_bounds_ = std::move(h); }

 private:
  friend class PhysicsWorld;
  void enter(btDiscreteDynamicsWorld& w) override;
  void leave(btDiscreteDynamicsWorld& w) override;
  // Body pose for an object pose.
  void place(const engine::Vec3& position, const engine::Quat& rotation);

  Shape shape_;
  RigidBodyDesc desc_;
  std::unique_ptr<btRigidBody> body_;
  OutOfBoundsHandler out_of_bounds_;
  bool parked_ = false;
};

}  // namespace physics
