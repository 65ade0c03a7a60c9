/*
 * Ties a component to its physics world: construction attaches it, the enable and disable
 * callbacks move it in and out of the simulation, and destruction detaches it.
 */
#include "physics/body.h"

#include "physics/physics_world.h"

namespace physics {

Body::Body(PhysicsWorld& world) : world_(&world) {
  id_ = world.attach(*this);
}

Body::~Body() {
  if (world_) world_->detach(*this);
}

// Leaving is a virtual step of the derived class, which no longer exists by the time ~Body() runs.
void Body::leave_simulation() {
  if (world_) world_->deactivate(*this);
}

void Body::on_enable() {
  if (world_) world_->activate(*this);
}

void Body::on_disable() {
  if (world_) world_->deactivate(*this);
}

void Body::on_destroy() {
  if (world_) world_->deactivate(*this);
}

}  // namespace physics
