#pragma once
// The base of the components that put their object into a physics world: a rigid body or a trigger
// volume. A body is in the simulation while its component is enabled on an active object; leaving
// it (switched off, destroyed) ends its trigger contacts silently, without exit calls.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

class btDiscreteDynamicsWorld;

namespace physics {

class PhysicsWorld;
class RigidBody;

class Body : public engine::Component {
 public:
  ~Body() override;

  // Null once the world has gone.
  PhysicsWorld* world() const { return world_; }
  // Registration order in its world; trigger calls and the state hash go in this order.
  std::uint32_t id() const { return id_; }
  bool in_simulation() const { return in_simulation_; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 protected:
  explicit Body(PhysicsWorld& world);
  // Derived destructors call this while their Bullet object still exists.
  void leave_simulation();

 private:
  friend class PhysicsWorld;
  virtual void enter(btDiscreteDynamicsWorld& w) = 0;
  virtual void leave(btDiscreteDynamicsWorld& w) = 0;

  PhysicsWorld* world_;
  RigidBody* rigid_ = nullptr;  // this body as a rigid body, when it is one
  std::uint32_t id_ = 0;
  bool in_simulation_ = false;
  int depth_ = 0;
  // The object's world pose as the world last left it; a different pose means game code moved it.
  engine::Vec3 synced_position_;
  engine::Quat synced_rotation_;
};

}  // namespace physics
