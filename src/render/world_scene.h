#pragma once
// What does not move, for one terrain: its chunks, the roads on it, the scenery and the water,
// sent to the GPU once when the terrain first shows and drawn each frame by what is in view: a
// chunk at its level of detail, a prop at its distance.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "render/frustum.h"
#include "render/gpu.h"
#include "render/props.h"
#include "render/road_mesh.h"
#include "render/terrain_mesh.h"

namespace physics {
class HeightGrid;
}

namespace render {

// Distances (m) at which the terrain drops to its next level of detail.
inline constexpr std::array<float, kLodCount - 1> kTerrainLodDistances{50.0f, 120.0f, 250.0f};
// A prop's detailed mesh is drawn nearer than this; farther, its cheap one up to its kind's reach.
inline constexpr float kPropDetailDistance = 32.0f;
// Distances at which a road drops to its next level of detail, and beyond which it is not drawn.
inline constexpr std::array<float, kRoadLods - 1> kRoadLodDistances{50.0f, 120.0f, 220.0f};
inline constexpr float kRoadDrawDistance = 340.0f;
float prop_reach(PropKind kind);

struct FrameView {
  Mat4 view_proj;
  Frustum frustum;
  engine::Vec3 eye;
  float seconds = 0;
};

class WorldScene {
 public:
  // Builds everything for `grid` placed at `origin`; the grid must outlive the scene.
  WorldScene(const physics::HeightGrid& grid, const engine::Vec3& origin,
             std::optional<float> water_level, RenderStats& stats);
  ~WorldScene();
  WorldScene(const WorldScene&) = delete;
  WorldScene& operator=(const WorldScene&) = delete;

  bool is_for(const physics::HeightGrid& grid, const engine::Vec3& origin,
              std::optional<float> water) const;
  // World height of the ground (the terrain as the physics has it).
  float ground(float x, float z) const;

  // Works out what is in view; call before the draws of a frame.
  void prepare(const FrameView& view);
  void draw_props(const Programs& p, RenderStats& stats) const;
  // The roads away from any other (before the ground), or where roads meet (after it).
  void draw_roads(const Programs& p, RenderStats& stats, bool junctions) const;
  void draw_terrain(const Programs& p, RenderStats& stats) const;
  void draw_water(const Programs& p, RenderStats& stats) const;

  int chunks_drawn() const { return chunks_drawn_; }
  std::size_t prop_count() const { return prop_total_; }

 private:
  struct Span {
    int first = 0, count = 0;
  };
  struct VisibleChunk {
    int index;
    float distance;
    int lod;
    unsigned stitch;
  };

  const physics::HeightGrid* grid_;
  engine::Vec3 origin_;
  std::optional<float> water_level_;
  TerrainMesh terrain_;
  GpuMesh terrain_gpu_;
  RoadMesh roads_;
  GpuMesh roads_gpu_;
  std::array<std::array<GpuMesh, 2>, kPropKinds> prop_meshes_{};  // [kind][far]
  unsigned prop_instances_ = 0;
  std::vector<std::array<Span, kPropKinds>> props_by_chunk_;
  std::size_t prop_total_ = 0;
  GpuMesh water_;
  engine::Vec3 water_lo_, water_hi_;
  bool water_seen_ = false;

  FrameView view_;
  std::vector<VisibleChunk> visible_;  // near to far
  std::vector<const VisibleChunk*> visible_by_index_;
  mutable MultiDraw batch_;
  struct VisibleRoad {
    int piece;
    int lod;
  };
  std::vector<VisibleRoad> visible_roads_;
  int chunks_drawn_ = 0;
};

}  // namespace render
