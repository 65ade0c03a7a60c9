#pragma once
// A volume that senses moving bodies without touching them. Each step it compares the bodies it
// overlaps (by narrowphase contact, not bounding boxes) with the step before, and calls
// on_trigger_enter / on_trigger_exit on every component of its own object with the body's object,
// and on every component of the body's object with its own object.
#include <memory>
#include <vector>

#include "physics/body.h"
#include "physics/shape.h"

class btPairCachingGhostObject;

namespace physics {

class RigidBody;

class TriggerVolume final : public Body {
 public:
  TriggerVolume(PhysicsWorld& world, Shape shape);
  ~TriggerVolume() override;
  std::string_view class_name() const override { return "TriggerVolume"; }

  // Ids of the bodies inside since the last step, ascending.
  const std::vector<std::uint32_t>& inside() const { return inside_; }
  bool contains(const Body& b) const;

 private:
  friend class PhysicsWorld;
  btCollisionObject& collision_object() override;
  void enter(btDiscreteDynamicsWorld& w) override;
  void leave(btDiscreteDynamicsWorld& w) override;

  Shape shape_;
  std::unique_ptr<btPairCachingGhostObject> ghost_;
  std::vector<std::uint32_t> inside_;
  // The nearest moving body at or above this object, which the volume rides with between steps.
  RigidBody* anchor_ = nullptr;
  // This object's pose in the anchor body's frame.
  engine::Vec3 anchor_position_;
  engine::Quat anchor_rotation_;
};

}  // namespace physics
