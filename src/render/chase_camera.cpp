#include "render/chase_camera.h"

#include <cmath>

namespace render {
namespace {

constexpr float kBehind = 12.0f;
constexpr float kAbove = 4.5f;
constexpr float kLookAhead = 4.0f;
constexpr float kLookHeight = 1.8f;
// Per-second rate at which the camera closes on its goal; higher is stiffer.
constexpr float kStiffness = 5.0f;
// A truck that moved farther than this since the last frame was placed, not driven.
constexpr float kSnapDistance = 40.0f;

}  // namespace

void ChaseCamera::follow(const std::optional<Pose>& focus, float real_seconds, const void* object) {
  if (!focus) return;
  const bool other_truck = object != object_;
  object_ = object;
  // Only the heading counts: the camera does not roll or pitch with the truck.
  engine::Vec3 ahead = focus->rotation.rotate({0, 0, 1});
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-4f ? normalize(ahead) : engine::Vec3{0, 0, 1};
  const engine::Vec3 goal_eye = focus->position - ahead * kBehind + engine::Vec3{0, kAbove, 0};
  const engine::Vec3 goal_target =
      focus->position + ahead * kLookAhead + engine::Vec3{0, kLookHeight, 0};
  if (!placed_ || other_truck || glm::length(goal_target - target_) > kSnapDistance) {
    eye_ = goal_eye;
    target_ = goal_target;
    placed_ = true;
    return;
  }
  const float k = 1.0f - std::exp(-kStiffness * real_seconds);
  eye_ = eye_ + (goal_eye - eye_) * k;
  target_ = target_ + (goal_target - target_) * k;
}

}  // namespace render
