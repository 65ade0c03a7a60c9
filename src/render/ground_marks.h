#pragma once
// What is laid on the ground rather than stood on it: the soft shadows under the truck and its
// boxes, and the chequered line across the road where a finish zone begins. Each follows the
// ground's heights vertex by vertex, a little above it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "render/gpu.h"
#include "render/mesh_data.h"

namespace render {

// Ground height under a world point.
using GroundHeight = std::function<float(float x, float z)>;

struct ShadowCaster {
  engine::Vec3 centre;   // the middle of what casts it, in the world
  engine::Vec3 forward;  // its length's direction (only x and z count)
  float half_length = 1, half_width = 1;
  float strength = 0.5f;  // at the middle, for a caster on the ground
  bool small = false;     // a box: a coarser grid is enough
};

inline constexpr float kMarkLift = 0.12f;      // above the ground and any road on it
inline constexpr float kShadowFadeHeight = 5;  // a caster this high above the ground casts none

// Appends one blob per caster: a grid over its footprint and a rim beyond it, darkest under its
// middle and fading with the caster's height above the ground.
void add_shadow_blobs(const std::vector<ShadowCaster>& casters, const GroundHeight& ground,
                      std::vector<BlobVertex>& vertices, std::vector<std::uint32_t>& indices);

// The chequered finish line: across `width` metres centred on `centre`, facing `heading` degrees.
MeshData finish_line(const engine::Vec3& centre, float heading, float width,
                     const GroundHeight& ground);

}  // namespace render
