#pragma once
// A volume that senses moving bodies without touching them. Once per step it tests which moving
// bodies share volume with it (an exact overlap test of their shapes, not bounding boxes), compares
// them with the step before, and calls on_trigger_enter / on_trigger_exit on every component of its
// own object with the body's object, and on every component of the body's object with its own
// object. It never senses the body it rides on, and it is not part of Bullet's world: no contact
// pass, no broadphase pairs, no ray ever meets it.
#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

#include "physics/body.h"
#include "physics/shape.h"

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
  void enter(btDiscreteDynamicsWorld& w) override;
  void leave(btDiscreteDynamicsWorld& w) override;

  Shape shape_;
  // Where the shape stands in the world for this substep's test.
  btTransform placed_ = btTransform::getIdentity();
  std::vector<std::uint32_t> inside_;
  // Ids of the bodies the last test found inside, ascending; compared with inside_ after the step.
  std::vector<std::uint32_t> sensed_;
  // The nearest moving body at or above this object: the volume rides with it between steps and
  // never senses it.
  RigidBody* anchor_ = nullptr;
  // This object's pose in the anchor body's frame.
  engine::Vec3 anchor_position_;
  engine::Quat anchor_rotation_;
};

}  // namespace physics
