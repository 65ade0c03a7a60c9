#pragma once
// The one light of the world and the haze it shines through, shared by the ground's baked light
// and the shaders that light what moves.
#include <algorithm>

#include "engine/math.h"
#include "render/mat4.h"

namespace render {

// Direction the sunlight travels (from the sun down into the world), unnormalised.
inline constexpr engine::Vec3 kSunTravel{-0.35f, -0.80f, 0.45f};
inline constexpr float kAmbient = 0.42f;  // sky light on a surface facing up
inline constexpr float kDiffuse = 0.68f;
inline constexpr engine::Vec3 kHaze{0.74f, 0.83f, 0.92f};
// Distance (m) at which the haze has taken half of a colour.
inline constexpr float kHazeHalf = 330.0f;

inline engine::Vec3 to_sun() {
  return normalize(-kSunTravel);
}

// Brightness of a surface with unit normal `n` under the sun and the sky.
inline float sun_light(const engine::Vec3& n) {
  const float sky = kAmbient * (0.75f + 0.25f * n.y);
  return sky + kDiffuse * std::max(0.0f, dot(n, to_sun()));
}

}  // namespace render
