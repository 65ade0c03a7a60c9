#pragma once
// The scenery over the map: trees, rocks, fences and bend signs, scattered from the map's seed
// (the same map always gets the same scenery) and kept off every road, the starts and the
// finishes, so nothing ever stands where a truck drives. Placement and meshes here; the renderer
// draws them instanced.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "render/mesh_data.h"

namespace physics {
class HeightGrid;
}

namespace render {

enum class PropKind : std::uint8_t { kPine, kBroadleaf, kRock, kFence, kSignLeft, kSignRight };
inline constexpr int kPropKinds = 6;

struct Prop {
  engine::Vec3 at;  // its foot on the ground, in the grid's frame
  float yaw = 0;    // degrees about y, the engine's way (0 faces +z)
  float scale = 1;
  Rgba8 tint;
  PropKind kind = PropKind::kPine;
};

// How far the edge of a prop's footprint keeps from a road's centre line (m): beyond the road's
// strip and, for the tall ones, its shoulder. The ends of a course keep everything off too.
float road_clearance(PropKind kind);
// Radius of the ground a prop of scale 1 stands on.
float footprint(PropKind kind);
inline constexpr float kCourseEndClearance = 18.0f;

struct PropInputs {
  const physics::HeightGrid* grid = nullptr;
  const std::vector<std::vector<engine::Vec3>>* lines = nullptr;  // the roads' centre lines
  std::optional<float> water_level;
  std::uint32_t seed = 1;
};

std::vector<Prop> place_props(const PropInputs& in);

// Per grid sample, how much of the sky the trees leave: 1 in the open, less under a crown.
std::vector<float> prop_shade(const physics::HeightGrid& grid, const std::vector<Prop>& props);

// A prop's mesh at scale 1, its foot at the origin; `far` is the cheap one seen from a distance.
MeshData prop_mesh(PropKind kind, bool far);
// Highest point of a prop of scale 1 above its foot.
float prop_height(PropKind kind);

}  // namespace render
