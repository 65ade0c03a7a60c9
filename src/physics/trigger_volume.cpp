#include "physics/trigger_volume.h"

#include <algorithm>

#include "physics/physics_world.h"

namespace physics {

TriggerVolume::TriggerVolume(PhysicsWorld& world, Shape shape)
    : Body(world), shape_(std::move(shape)) {}

TriggerVolume::~TriggerVolume() {
  leave_simulation();
}

// The world tests the volume itself; Bullet's world never holds it.
void TriggerVolume::enter(btDiscreteDynamicsWorld&) {}

void TriggerVolume::leave(btDiscreteDynamicsWorld&) {
  inside_.clear();
  sensed_.clear();
  anchor_ = nullptr;
}

bool TriggerVolume::contains(const Body& b) const {
  return std::binary_search(inside_.begin(), inside_.end(), b.id());
}

}  // namespace physics
