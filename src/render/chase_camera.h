#pragma once
// The camera behind the truck: it trails the truck's heading with a lag, looks a little ahead and
// above, and snaps into place the first time it sees a truck, whenever the truck is another one
// (a retried or next level, even where it starts close to where the last one stopped), or after a
// jump.
#include <optional>

#include "render/mat4.h"
#include "render/world_model.h"

namespace render {

class ChaseCamera {
 public:
  // Moves towards the place behind `focus`, the pose of `object`; without a focus the camera stays
  // where it is.
  void follow(const std::optional<Pose>& focus, float real_seconds, const void* object = nullptr);
  const engine::Vec3& eye() const { return eye_; }
  const engine::Vec3& target() const { return target_; }
  Mat4 view() const { return Mat4::look_at(eye_, target_, {0, 1, 0}); }
  bool placed() const { return placed_; }

 private:
  engine::Vec3 eye_{0, 30, -40};
  engine::Vec3 target_{0, 0, 0};
  bool placed_ = false;
  const void* object_ = nullptr;
};

}  // namespace render
