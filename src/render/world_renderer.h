#pragma once
// Draws the world model with OpenGL 3.3 core: a sky gradient, terrain coloured by height and
// slope, water, boxes, wheels and finish zones, seen from the chase camera. One shader lights
// everything from the sun and fades it into the haze with distance.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/chase_camera.h"
#include "render/world_model.h"

namespace render {

struct Mesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int index_count = 0;
  // A terrain is drawn by square chunks, each at a level of detail picked by its distance, and
  // only when it is in view: the software rasteriser pays for every triangle it is given.
  struct Range {
    int first = 0, count = 0;  // in indices
  };
  struct Chunk {
    engine::Vec3 lo, hi;  // bounds in the mesh's frame
    std::array<Range, 3> lod;
  };
  std::vector<Chunk> chunks;
};

class WorldRenderer {
 public:
  WorldRenderer() = default;
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Needs a current context with the entry points loaded; false with `error` set otherwise.
  bool init(std::string* error);
  // Clears to the sky and draws `world`; a world with nothing in it draws the sky alone.
  void draw(const WorldModel& world, const ChaseCamera& camera, int width, int height);

 private:
  struct TerrainKey {
    const void* grid;
    const void* samples;
    int nx, nz;
    bool operator<(const TerrainKey& o) const;
  };
  const Mesh& terrain_mesh(const TerrainPatch& patch);
  void draw_mesh(const Mesh& m, const Mat4& model, const engine::Color& tint);
  void draw_terrain(const Mesh& m, const Mat4& model, const Mat4& view_proj, const engine::Vec3& eye);

  unsigned lit_ = 0, sky_ = 0;
  int u_view_proj_ = -1, u_model_ = -1, u_tint_ = -1, u_eye_ = -1, u_light_ = -1, u_fog_ = -1;
  Mesh cube_, cylinder_, ground_, water_, sky_triangle_;
  std::map<TerrainKey, Mesh> terrain_;
};

}  // namespace render
