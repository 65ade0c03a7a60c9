#include "physics/trigger_volume.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>

#include "physics/collision_groups.h"
#include "physics/physics_world.h"

namespace physics {

TriggerVolume::TriggerVolume(PhysicsWorld& world, Shape shape)
    : Body(world), shape_(std::move(shape)) {
  ghost_ = std::make_unique<btPairCachingGhostObject>();
  ghost_->setCollisionShape(shape_.bt());
  ghost_->setCollisionFlags(ghost_->getCollisionFlags() |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
  ghost_->setUserPointer(static_cast<Body*>(this));
  ghost_->setUserIndex(static_cast<int>(id()));
}

TriggerVolume::~TriggerVolume() {
  leave_simulation();
}

btCollisionObject& TriggerVolume::collision_object() {
  return *ghost_;
}

void TriggerVolume::enter(btDiscreteDynamicsWorld& w) {
  w.addCollisionObject(ghost_.get(), kGroupTrigger, kMaskTrigger);
}

void TriggerVolume::leave(btDiscreteDynamicsWorld& w) {
  w.removeCollisionObject(ghost_.get());
  inside_.clear();
  anchor_ = nullptr;
}

bool TriggerVolume::contains(const Body& b) const {
  return std::binary_search(inside_.begin(), inside_.end(), b.id());
}

}  // namespace physics
