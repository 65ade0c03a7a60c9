#pragma once
// The roads as geometry: a strip along each level's real centre line, laid on the terrain, with
// the road texture across it (gravel verges, edge lines, asphalt, a dashed centre line). Where a
// later level's road runs on an earlier one's, only the earlier one is laid; where they part,
// the earlier one lies on top.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "render/mesh_data.h"
#include "render/terrain_mesh.h"

namespace physics {
class HeightGrid;
}

namespace render {

inline constexpr float kRoadStripHalf = 5.0f;       // the verges' outer edge, within the flat core
inline constexpr float kRoadLift = 0.03f;           // over the ground, against flicker
inline constexpr float kRoadTextureLength = 12.0f;  // metres along the road per repeat
inline constexpr float kRoadLeadIn = 14.0f;         // laid behind a course's start
inline constexpr float kRoadRunOut = 10.0f;         // and past its end

struct RoadVertex {
  float pos[3];
  float uv[2];
  Rgba8 color;  // the sun's light on it
};
static_assert(sizeof(RoadVertex) == 24, "packed for the GPU");

// A piece's strip at four levels of detail: every sample, every other, every fourth and eighth.
inline constexpr int kRoadLods = 4;
// The asphalt inside the edge lines, laid again over every road where another road meets it, so
// at a junction the roads' surfaces join and no verge or edge line runs across either of them.
inline constexpr float kAsphaltHalf = 3.7f;

// A stretch of one road, drawn at once.
struct RoadPiece {
  engine::Vec3 lo, hi;
  std::array<IndexRange, kRoadLods> lods;
  IndexRange asphalt;  // empty where no other road comes near
  int priority = 0;    // 0 lies on top
};

struct RoadMesh {
  std::vector<RoadVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<RoadPiece> pieces;
  int priorities = 0;

  // Strips over `grid` along `lines` (each a centre line in the grid's frame, y ignored).
  static RoadMesh build(const physics::HeightGrid& grid,
                        const std::vector<std::vector<engine::Vec3>>& lines);
};

// The fifteen levels' centre lines when `grid` is the map, else none; each reaches a little
// behind its start and past its end.
std::vector<std::vector<engine::Vec3>> map_road_lines(const physics::HeightGrid& grid);

// Per grid sample, the distance in the ground plane to the nearest centre line, capped at `reach`.
std::vector<float> road_distance(const physics::HeightGrid& grid,
                                 const std::vector<std::vector<engine::Vec3>>& lines, float reach);

// Distance in the ground plane from (x, z) to the segment a-b.
float segment_distance_xz(float x, float z, const engine::Vec3& a, const engine::Vec3& b);

}  // namespace render
