#pragma once
// Draws the world model with OpenGL 3.3 core, seen from the chase camera: the terrain by chunks
// at their level of detail, the roads laid on it, the scenery, the trucks by their models, the
// crates, the finish gates, soft shadows, the lake and the sky. Back faces are culled, what is
// out of view is skipped, and nothing is sent to the GPU in a frame unless it changed (the
// shadows, which follow what moves). The same truck models turn on a stand in the garage.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/status.h"
#include "render/canvas_layout.h"
#include "render/chase_camera.h"
#include "render/gpu.h"
#include "render/shaders.h"
#include "render/world_model.h"
#include "vehicle/truck_spec.h"

namespace render {

class WorldScene;

class WorldRenderer {
 public:
  WorldRenderer();
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Needs a current context with the entry points loaded.
  engine::Status init();
  // Clears to the sky and draws `world`; a world with nothing in it draws the sky alone.
  void draw(const WorldModel& world, const ChaseCamera& camera, int width, int height);
  // Truck `index` of the truck table turning on a stand, `turn` degrees round, inside `rect` of a
  // window of `window_w` x `window_h` pixels (the rectangle's y counted from the top).
  void draw_truck_preview(int index, const PixelRect& rect, int window_w, int window_h, float turn);

  // What the last call of draw() or draw_truck_preview() did.
  const RenderStats& stats() const { return stats_; }
  // Counts the pixels each shader writes from the next frame on (slow: for measuring only).
  void set_measure_samples(bool on) { measure_samples_ = on; }
  // The terrain chunks the last draw() drew, 0 without terrain.
  int chunks_drawn() const;

 private:
  struct Camera {
    Mat4 view_proj;
    engine::Vec3 eye, forward, right, up;
    float tan_x = 1, tan_y = 1;
  };
  static Camera make_camera(const engine::Vec3& eye, const engine::Vec3& target, float aspect);
  WorldScene* scene_for(const WorldModel& world);
  void begin_programs(const Camera& cam, float seconds);
  void draw_sky(const Camera& cam, const engine::Vec3& zenith, const engine::Vec3& horizon,
                float clouds);
  void draw_lit(const GpuMesh& m, const Mat4& model, const engine::Color& tint = {1, 1, 1, 1},
                float brake = 0);
  void draw_objects(const WorldModel& world);
  void draw_truck(const TruckView& truck, const std::vector<Wheel>& wheels, int truck_slot);
  void draw_marks(const WorldModel& world);
  const GpuMesh& truck_body(int index);
  const GpuMesh& truck_wheel(int index);
  float ground(const WorldModel& world, float x, float z) const;

  RenderStats stats_;
  bool measure_samples_ = false;
  Programs programs_;
  bool ready_ = false;
  unsigned atlas_ = 0, detail_ = 0, road_ = 0, clouds_ = 0;
  GpuMesh sky_, cube_, crate_, crate_marked_, beacon_, gate_, ground_, stand_, water_plane_;
  std::array<GpuMesh, vehicle::kTruckCount> bodies_{}, wheels_{};
  GpuMesh marks_;  // shadows, sent again whenever they move
  std::vector<BlobVertex> marks_sent_;
  GpuMesh finish_lines_;
  std::vector<engine::Vec3> finish_lines_for_;
  std::vector<std::unique_ptr<WorldScene>> scenes_;
  WorldScene* scene_ = nullptr;  // this frame's
};

}  // namespace render
