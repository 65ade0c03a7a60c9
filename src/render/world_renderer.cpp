/*
 * Draws a WorldModel with OpenGL in a fixed order: opaque objects, props, roads and terrain, then
 * the sky where nothing covered it, then shadows and water blended on top. init must succeed
 * before draw or draw_truck_preview is called; it builds the programs, textures and shared meshes,
 * while truck meshes are built on first use and a terrain scene when the terrain changes. Both
 * draw calls set up the GL state they need and reset it at the end. They share one buffer for
 * shadows, so the preview also drops the record of what draw last sent.
 */
#include "render/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics/height_grid.h"
#include "render/finish_gate.h"
#include "render/gl.h"
#include "render/ground_marks.h"
#include "render/sun.h"
#include "render/truck_model.h"
#include "render/world_scene.h"
#include "vehicle/truck_geometry.h"

namespace render {
namespace {

using engine::Vec3;

// The vertical angle in degrees. The projection, the sky's rays and the preview's camera distance
// all derive from it, so they stay in step.
constexpr float kFovY = 55.0f;
constexpr float kNear = 0.5f, kFar = 1400.0f;
constexpr Vec3 kZenith{0.20f, 0.42f, 0.78f};
constexpr Vec3 kStudioTop{0.10f, 0.11f, 0.14f};
constexpr Vec3 kStudioFloor{0.30f, 0.31f, 0.34f};
constexpr float kTruckShadow = 0.5f, kCrateShadow = 0.42f;

// In a model matrix, columns 0 to 2 are the object's axes in the world, each as long as its scale;
// for a Solid that length is the half size.
Vec3 column(const Mat4& m, int c) {
  return {m.at(0, c), m.at(1, c), m.at(2, c)};
}
float length_of(const Vec3& v) {
  return glm::length(v);
}

engine::Color crate_tint(int id) {
  // A few shades of wood, so a load is not one flat colour.
  static constexpr engine::Color kShades[] = {{1.0f, 1.0f, 1.0f, 1},
                                              {0.92f, 0.88f, 0.80f, 1},
                                              {1.05f, 0.96f, 0.86f, 1},
                                              {0.86f, 0.84f, 0.82f, 1}};
  // Shades repeat every 4 ids and draw_objects marks every third, so a load has 12 looks before
  // one repeats: id 6 takes shade 2 and is marked.
  return kShades[static_cast<std::size_t>(id) % std::size(kShades)];
}

}  // namespace

WorldRenderer::WorldRenderer() = default;

WorldRenderer::~WorldRenderer() {
  // Without a successful build of the programs there is nothing to release. Otherwise the GL
  // context must still be current here, as the meshes, textures and scenes are freed through it.
  if (!ready_) return;
  scenes_.clear();
  for (GpuMesh* m : {&sky_, &cube_, &crate_, &crate_marked_, &beacon_, &gate_, &ground_, &stand_,
                     &water_plane_, &marks_, &finish_lines_})
    release(*m);
  // These are filled on demand, so some entries may never have been built and release has to
  // accept them.
  for (GpuMesh& m : bodies_) release(m);
  for (GpuMesh& m : wheels_) release(m);
  for (unsigned* t : {&atlas_, &detail_, &road_, &clouds_}) release_texture(*t);
}

engine::Status WorldRenderer::init() {
  // Comes first, so that a failure returns before any texture or mesh exists; ready_ then stays
  // false and the destructor frees nothing.
  if (engine::Status s = programs_.build(); !s) return s;
  ready_ = true;
  atlas_ = upload_texture(make_atlas(), true, false, stats_);
  detail_ = upload_texture(make_terrain_detail(), true, true, stats_);
  road_ = upload_texture(make_road_texture(), true, true, stats_);
  clouds_ = upload_texture(make_cloud_texture(), true, true, stats_);
  // Clockwise on screen, as every front face is.
  const std::vector<Vec3> tri{{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}};
  // The corners at 3 make one triangle cover the whole -1..1 screen square; its long edge just
  // touches the corner (1, 1).
  sky_ = upload_mesh(Layout::kPosition, tri, std::vector<std::uint32_t>{0, 1, 2}, stats_);
  MeshData cube;
  // Half extents of 1 match the cube that a Solid's model matrix expects.
  cube.box({0, 0, 0}, {1, 1, 1}, {rgba8(1, 1, 1), Tile::kWhite, 0, 0, true});
  cube_ = upload_mesh(Layout::kLit, cube.vertices, cube.indices, stats_);
  const MeshData crate = crate_mesh(false), marked = crate_mesh(true);
  crate_ = upload_mesh(Layout::kLit, crate.vertices, crate.indices, stats_);
  crate_marked_ = upload_mesh(Layout::kLit, marked.vertices, marked.indices, stats_);
  const MeshData beacon = beacon_mesh();
  beacon_ = upload_mesh(Layout::kLit, beacon.vertices, beacon.indices, stats_);
  // Built once from the default half extents, and draw_objects does not scale it, so a finish of
  // another size would need a mesh of its own.
  const MeshData gate = finish_gate_mesh(FinishMarker{}.half_extents);
  gate_ = upload_mesh(Layout::kLit, gate.vertices, gate.indices, stats_);
  MeshData stand;
  const Material top{rgba8(0.30f, 0.31f, 0.34f), Tile::kMetal},
      rim{rgba8(0.55f, 0.56f, 0.60f), Tile::kMetal};
  stand.prism({0, 0, 0}, 1, -0.12f, 0, 1, 40, rim, top);
  stand_ = upload_mesh(Layout::kLit, stand.vertices, stand.indices, stats_);
  MeshData ground;
  constexpr int kTiles = 16;
  for (int j = 0; j < kTiles; ++j)
    for (int i = 0; i < kTiles; ++i) {
      // 16 tiles span -1..1, each 0.125 wide: i = 0 starts at -1 and i = 15 at 0.875. The colours
      // alternate, so the pattern repeats every two tiles, which draw_objects relies on.
      const float x0 = -1 + 2.0f * static_cast<float>(i) / kTiles,
                  z0 = -1 + 2.0f * static_cast<float>(j) / kTiles, d = 2.0f / kTiles;
      const Material grass{(i + j) % 2 ? rgba8(0.40f, 0.60f, 0.28f) : rgba8(0.36f, 0.55f, 0.25f)};
      ground.quad({x0, 0, z0}, {x0, 0, z0 + d}, {x0 + d, 0, z0 + d}, {x0 + d, 0, z0}, grass);
    }
  ground_ = upload_mesh(Layout::kLit, ground.vertices, ground.indices, stats_);
  std::vector<Vec3> plane;
  std::vector<std::uint32_t> plane_idx;
  constexpr int kWater = 24;
  for (int j = 0; j <= kWater; ++j)
    for (int i = 0; i <= kWater; ++i)
      plane.push_back({-1 + 2.0f * static_cast<float>(i) / kWater, 0,
                       -1 + 2.0f * static_cast<float>(j) / kWater});
  for (int j = 0; j < kWater; ++j)
    for (int i = 0; i < kWater; ++i) {
      // A row has 25 points, so at i = j = 0 the corners are a 0, b 1, c 25 and d 26. The
      // triangles 0-25-1 and 1-25-26 wind the same way, or culling would drop half of them.
      const auto a = static_cast<std::uint32_t>(j * (kWater + 1) + i), b = a + 1,
                 c = a + kWater + 1, d = c + 1;
      for (std::uint32_t k : {a, c, b, b, c, d}) plane_idx.push_back(k);
    }
  water_plane_ = upload_mesh(Layout::kPosition, plane, plane_idx, stats_);
  // Empty meshes still get a vertex array and buffers, which update_mesh fills later. Until then
  // index_count is 0 and draw_marks skips them.
  marks_ =
      upload_mesh(Layout::kBlob, std::vector<BlobVertex>{}, std::vector<std::uint32_t>{}, stats_);
  finish_lines_ =
      upload_mesh(Layout::kLit, std::vector<LitVertex>{}, std::vector<std::uint32_t>{}, stats_);
  return {};
}

int WorldRenderer::chunks_drawn() const {
  return scene_ ? scene_->chunks_drawn() : 0;
}

WorldRenderer::Camera WorldRenderer::make_camera(const Vec3& eye, const Vec3& target,
                                                 float aspect) {
  Camera c;
  c.eye = eye;
  c.forward = normalize(target - eye);
  // Up cross forward makes a left-handed frame: looking along +z, right is +x. The view must not
  // point straight up or down, where this product is zero and has no direction.
  c.right = normalize(cross({0, 1, 0}, c.forward));
  c.up = cross(c.forward, c.right);
  // Half the screen's height and width at distance 1: 55 degrees give tan_y of about 0.52, and at
  // 16:9 tan_x is about 0.93. draw_sky stretches its rays by them.
  c.tan_y = std::tan(kFovY * engine::kDegToRad / 2);
  c.tan_x = c.tan_y * aspect;
  c.view_proj =
      Mat4::perspective(kFovY, aspect, kNear, kFar) * Mat4::look_at(eye, target, {0, 1, 0});
  return c;
}

// Returns a scene owned by scenes_, valid until a later call clears the list. It is kept from
// frame to frame while the grid, the origin and the water level still match.
WorldScene* WorldRenderer::scene_for(const WorldModel& world) {
  if (world.terrain.empty()) {
    scenes_.clear();
    return nullptr;
  }
  // Only the first patch gets a scene.
  const TerrainPatch& t = world.terrain.front();
  for (auto& s : scenes_)
    if (s->is_for(*t.grid, t.origin, world.water_level)) return s.get();
  // A scene load replaces the terrain: keep only the scene of the one in use.
  scenes_.clear();
  scenes_.push_back(std::make_unique<WorldScene>(*t.grid, t.origin, world.water_level, stats_));
  return scenes_.back().get();
}

// Without a scene the ground is flat at the focus truck's level, the same height as the tiled
// ground in draw_objects, so marks lie on what is drawn. Uses scene_ as the current draw has set
// it.
float WorldRenderer::ground(const WorldModel& world, float x, float z) const {
  if (scene_) return scene_->ground(x, z);
  return world.focus ? world.focus->position.y : 0.0f;
}

// Uniforms belong to a program, so the shared ones are written into each in turn; a location below
// 0 means that the program does not use that one. The last program stays bound, so each pass must
// select its own.
void WorldRenderer::begin_programs(const Camera& cam, float seconds) {
  const float eye[3] = {cam.eye.x, cam.eye.y, cam.eye.z};
  for (int i = 0; i < kShaderCount; ++i) {
    const auto s = static_cast<Shader>(i);
    programs_.use(s);
    if (const int l = programs_.loc(s, Uniform::kViewProj); l >= 0)
      gl::UniformMatrix4fv(l, 1, GL_FALSE, cam.view_proj.data());
    if (const int l = programs_.loc(s, Uniform::kEye); l >= 0) gl::Uniform3fv(l, 1, eye);
    if (const int l = programs_.loc(s, Uniform::kTime); l >= 0) gl::Uniform1f(l, seconds);
    if (const int l = programs_.loc(s, Uniform::kZenith); l >= 0) gl::Uniform3fv(l, 1, &kZenith.x);
  }
}

void WorldRenderer::draw_sky(const Camera& cam, const Vec3& zenith, const Vec3& horizon,
                             float clouds) {
  // After everything opaque, at the far plane: only the pixels nothing covered are shaded.
  programs_.use(Shader::kSky);
  float ray[9];
  // As columns of a matrix, these turn a screen point (x, y, 1) into the view direction through
  // it: the middle of the right edge, (1, 0, 1), gives forward plus right times tan_x.
  const Vec3 cols[3] = {cam.right * cam.tan_x, cam.up * cam.tan_y, cam.forward};
  for (int c = 0; c < 3; ++c) {
    ray[c * 3 + 0] = cols[c].x;
    ray[c * 3 + 1] = cols[c].y;
    ray[c * 3 + 2] = cols[c].z;
  }
  gl::UniformMatrix3fv(programs_.loc(Shader::kSky, Uniform::kRay), 1, GL_FALSE, ray);
  // Replaces the zenith set by begin_programs, because the studio passes a colour of its own.
  gl::Uniform3fv(programs_.loc(Shader::kSky, Uniform::kZenith), 1, &zenith.x);
  gl::Uniform3fv(programs_.loc(Shader::kSky, Uniform::kHorizon), 1, &horizon.x);
  gl::Uniform1f(programs_.loc(Shader::kSky, Uniform::kClouds), clouds);
  glBindTexture(GL_TEXTURE_2D, clouds_);
  // The cleared depth equals that of the far plane, so GL_LESS would reject the sky everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  gl::BindVertexArray(sky_.vao);
  draw_indexed(stats_, Shader::kSky, sky_, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void WorldRenderer::draw_lit(const GpuMesh& m, const Mat4& model, const engine::Color& tint,
                             float brake) {
  // glUniform calls write to the bound program, so the caller must have selected kLit.
  gl::UniformMatrix4fv(programs_.loc(Shader::kLit, Uniform::kModel), 1, GL_FALSE, model.data());
  gl::Uniform2f(programs_.loc(Shader::kLit, Uniform::kLamps), brake, 0);
  // A constant attribute, used for meshes that carry no tint array. It persists after the call, so
  // each call sets it again.
  gl::VertexAttrib4f(kAttribTint, tint.r, tint.g, tint.b, tint.a);
  gl::BindVertexArray(m.vao);
  draw_indexed(stats_, Shader::kLit, m, m.index_count);
}

const GpuMesh& WorldRenderer::truck_body(int index) {
  GpuMesh& m = bodies_[static_cast<std::size_t>(std::clamp(index, 0, vehicle::kTruckCount - 1))];
  // A vao of 0 marks a mesh not built yet, so the first frame to show this truck pays for its
  // upload.
  if (!m.vao) {
    const MeshData d = truck_body_mesh(vehicle::truck_spec(index), truck_look(index));
    m = upload_mesh(Layout::kLit, d.vertices, d.indices, stats_);
  }
  return m;
}

const GpuMesh& WorldRenderer::truck_wheel(int index) {
  GpuMesh& m = wheels_[static_cast<std::size_t>(std::clamp(index, 0, vehicle::kTruckCount - 1))];
  if (!m.vao) {
    const MeshData d = truck_wheel_mesh(vehicle::truck_spec(index));
    m = upload_mesh(Layout::kLit, d.vertices, d.indices, stats_);
  }
  return m;
}

// `slot` is the truck's place in the list of trucks and finds its wheels; `truck.index` picks the
// model. Two trucks of the same model thus keep their wheels apart.
void WorldRenderer::draw_truck(const TruckView& truck, const std::vector<Wheel>& wheels, int slot) {
  draw_lit(truck_body(truck.index), truck.pose, {1, 1, 1, 1}, truck.brake);
  const float r = vehicle::truck_spec(truck.index).wheel_radius;
  const GpuMesh& wheel = truck_wheel(truck.index);
  for (const Wheel& w : wheels)
    if (w.truck == slot) {
      // The mesh is modelled at the spec's radius, so a wheel of radius 0.6 on a spec of 0.5 is
      // scaled by 1.2, its width included.
      const float k = w.radius / r;
      draw_lit(wheel, Mat4::trs(w.position, w.rotation, {k, k, k}));
    }
}

void WorldRenderer::draw_objects(const WorldModel& world) {
  programs_.use(Shader::kLit);
  for (std::size_t i = 0; i < world.trucks.size(); ++i)
    draw_truck(world.trucks[i], world.wheels, static_cast<int>(i));
  // Wheels of trucks without a model of theirs (stand-ins) take the first truck's tyre.
  const float r0 = vehicle::truck_spec(0).wheel_radius;
  for (const Wheel& w : world.wheels)
    if (w.truck < 0)
      draw_lit(truck_wheel(0),
               Mat4::trs(w.position, w.rotation, {w.radius / r0, w.radius / r0, w.radius / r0}));
  for (const Solid& s : world.solids) switch (s.kind) {
      case SolidKind::kTruckPart:
        break;
      case SolidKind::kCargo:
        draw_lit(s.id % 3 == 0 ? crate_marked_ : crate_, s.model, crate_tint(s.id));
        break;
      case SolidKind::kBeacon:
        draw_lit(beacon_, s.model);
        break;
      case SolidKind::kPlain:
        draw_lit(cube_, s.model, s.color);
        break;
    }
  for (const FinishMarker& f : world.finishes)
    draw_lit(gate_, Mat4::translation(f.position) * Mat4::rotation(f.rotation));
  if (world.terrain.empty() && world.focus) {
    // No terrain collider yet: a tiled ground at the truck's level.
    const Vec3 c = world.focus->position;
    // A tile is 640 / 16 = 40 wide. The centre snaps to multiples of 80, two tiles, so the
    // chequers seem to stay put as the truck moves: x = 130 gives 160 and x = 100 gives 80.
    const float half = 320.0f, tile = 2 * half / 16;
    const Vec3 at{std::round(c.x / (2 * tile)) * 2 * tile, c.y,
                  std::round(c.z / (2 * tile)) * 2 * tile};
    draw_lit(ground_, Mat4::translation(at) * Mat4::scaling({half, 1, half}));
  }
}

void WorldRenderer::draw_marks(const WorldModel& world) {
  const GroundHeight height = [&](float x, float z) { return ground(world, x, z); };
  // The finish lines lie still: laid again only for other finishes.
  std::vector<Vec3> finishes;
  for (const FinishMarker& f : world.finishes) finishes.push_back(f.position);
  // Positions alone decide whether the lines are laid again; rotation, size and the ground below
  // are taken as fixed while these stay the same.
  if (finishes != finish_lines_for_) {
    finish_lines_for_ = finishes;
    MeshData lines;
    for (const FinishMarker& f : world.finishes) {
      const Vec3 ahead = f.rotation.rotate({0, 0, 1});
      // The middle of the zone's bottom edge on the side one drives in from: 3 down and 4 back for
      // the default size. The heading is 0 along +z and 90 along +x, and the line is 2 * 6.5 - 2 =
      // 11 wide.
      const Vec3 entry = f.position + f.rotation.rotate({0, -f.half_extents.y, -f.half_extents.z});
      lines.append(finish_line(entry, std::atan2(ahead.x, ahead.z) * engine::kRadToDeg,
                               2 * f.half_extents.x - 2.0f, height));
    }
    update_mesh(finish_lines_, lines.vertices.data(), lines.vertices.size() * sizeof(LitVertex),
                lines.indices.data(), lines.indices.size() * sizeof(std::uint32_t), stats_);
  }
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the marks towards the camera in depth, so they win over the ground they
  // lie on instead of flickering with it.
  glPolygonOffset(-1.0f, -40.0f);
  if (finish_lines_.index_count > 0) {
    programs_.use(Shader::kLit);
    draw_lit(finish_lines_, Mat4{});
  }

  std::vector<ShadowCaster> casters;
  for (const TruckView& t : world.trucks) {
    const vehicle::TruckSpec& s = vehicle::truck_spec(t.index);
    // z is the middle of the chassis, which need not be the truck's origin: a front at 4 and a
    // length of 7 give 0.5. The shadow is centred there.
    const float length = vehicle::chassis_length(s), z = vehicle::chassis_front(s) - length / 2;
    casters.push_back({t.pose.transform_point({0, 0, z}), column(t.pose, 2), length / 2 + 0.1f,
                       (s.track + 0.3f) / 2 + 0.1f, kTruckShadow});
  }
  for (const Solid& s : world.solids)
    if (s.kind == SolidKind::kCargo) {
      const Vec3 c = s.model.transform_point({0, 0, 0});
      const float h = length_of(column(s.model, 1));
      casters.push_back({c - Vec3{0, h, 0}, column(s.model, 2), length_of(column(s.model, 2)),
                         length_of(column(s.model, 0)), kCrateShadow, true});
    }
  std::vector<BlobVertex> v;
  std::vector<std::uint32_t> idx;
  add_shadow_blobs(casters, height, v, idx);
  // Sent again only when something moved.
  const bool same = v.size() == marks_sent_.size() &&
                    std::memcmp(v.data(), marks_sent_.data(), v.size() * sizeof(BlobVertex)) == 0;
  // Equal vertices are taken to mean equal indices, so idx is not compared. The sizes are checked
  // first, which keeps memcmp within both arrays.
  if (!same) {
    update_mesh(marks_, v.data(), v.size() * sizeof(BlobVertex), idx.data(),
                idx.size() * sizeof(std::uint32_t), stats_);
    // Moved only after the upload has read it.
    marks_sent_ = std::move(v);
  }
  if (marks_.index_count > 0) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    programs_.use(Shader::kBlob);
    gl::BindVertexArray(marks_.vao);
    draw_indexed(stats_, Shader::kBlob, marks_, marks_.index_count);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void WorldRenderer::draw(const WorldModel& world, const ChaseCamera& camera, int width,
                         int height) {
  stats_ = {};
  // The reset above clears this flag too, so it is set again for each frame.
  stats_.measure_samples = measure_samples_;
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box, so a box left on by earlier drawing would clear only part of
  // the window.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kHaze.x, kHaze.y, kHaze.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera cam =
      make_camera(camera.eye(), camera.target(),
                  static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  begin_programs(cam, static_cast<float>(world.seconds));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Every mesh is wound clockwise on screen seen from outside (the view mirrors z).
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  gl::ActiveTexture(GL_TEXTURE0);
  reset_instance_defaults();

  // An empty world leaves scenes_ alone, so a scene survives a frame without objects and need not
  // be built again.
  scene_ = world.empty() ? nullptr : scene_for(world);
  if (!world.empty()) {
    // Gives the scene this frame's camera, so it has to come before the scene's own draw calls.
    if (scene_)
      scene_->prepare(
          {cam.view_proj, Frustum(cam.view_proj), cam.eye, static_cast<float>(world.seconds)});
    // Near things first, so what they hide is never shaded.
    glBindTexture(GL_TEXTURE_2D, atlas_);
    draw_objects(world);
    if (scene_) {
      scene_->draw_props(programs_, stats_);
      reset_instance_defaults();
      // Roads and terrain share one texture unit, so the road texture is bound again after the
      // terrain has used it.
      glBindTexture(GL_TEXTURE_2D, road_);
      scene_->draw_roads(programs_, stats_, false);
      glBindTexture(GL_TEXTURE_2D, detail_);
      scene_->draw_terrain(programs_, stats_);
      glBindTexture(GL_TEXTURE_2D, road_);
      scene_->draw_roads(programs_, stats_, true);
    }
  }
  draw_sky(cam, kZenith, kHaze, 0.85f);
  if (!world.empty()) {
    // The sky left the cloud texture bound.
    glBindTexture(GL_TEXTURE_2D, atlas_);
    draw_marks(world);
    // draw_marks switches blending off and depth writes on when it has shadows, so both are set
    // again for the water.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (scene_) {
      scene_->draw_water(programs_, stats_);
    } else if (world.water_level) {
      // No terrain to bound the lake: water all round, as far as the haze lets one see.
      const Vec3 c = world.focus ? world.focus->position : camera.target();
      programs_.use(Shader::kWater);
      // The plane reaches 700 each way and its corners about 990 from the centre, which is within
      // the far plane for a camera close to that centre.
      const Mat4 model =
          Mat4::translation({c.x, *world.water_level, c.z}) * Mat4::scaling({700, 1, 700});
      gl::UniformMatrix4fv(programs_.loc(Shader::kWater, Uniform::kModel), 1, GL_FALSE,
                           model.data());
      gl::BindVertexArray(water_plane_.vao);
      draw_indexed(stats_, Shader::kWater, water_plane_, water_plane_.index_count);
    }
    // glClear obeys the depth mask, so with writes left off the next frame could not clear its
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
}

void WorldRenderer::draw_truck_preview(int index, const PixelRect& rect, int window_w, int window_h,
                                       float turn) {
  stats_ = {};
  stats_.measure_samples = measure_samples_;
  const int x = static_cast<int>(std::lround(rect.x)), w = static_cast<int>(std::lround(rect.w));
  const int h = static_cast<int>(std::lround(rect.h));
  // GL counts y from the bottom: in a window 720 high, a rectangle at y 100 with height 200 starts
  // at 420.
  const int y = window_h - static_cast<int>(std::lround(rect.y)) - h;
  // Leaves before any GL state is touched, and keeps the aspect below from dividing by zero.
  if (w <= 0 || h <= 0 || window_w <= 0) return;
  glViewport(x, y, w, h);
  // Confines the clear to the rectangle. Colour is not cleared, as the backdrop fills what the
  // truck and stand leave open.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClear(GL_DEPTH_BUFFER_BIT);
  const vehicle::TruckSpec& s = vehicle::truck_spec(index);
  // mid_z is the middle of the chassis. `frame` shifts by it before turning, so the truck spins
  // about its middle and not about its origin.
  const float length = vehicle::chassis_length(s), mid_z = vehicle::chassis_front(s) - length / 2;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  // Far enough that the whole truck fits whichever way it faces.
  const float tan_y = std::tan(kFovY * engine::kDegToRad / 2), tan_x = tan_y * aspect;
  const float half_length = length / 2 + 0.3f, half_height = s.cab_height / 2 + 0.4f;
  // The near end comes as much closer as the truck is long, when it faces the camera.
  const float fit = std::max(half_height / tan_y, half_length / tan_x) * 1.15f + half_length;
  const Vec3 target{0, s.cab_height * 0.36f, 0};
  // The direction is normalised, so the eye sits exactly `fit` away, looking down at about 20
  // degrees.
  const Vec3 eye = target + normalize({0, 0.36f, -1}) * fit;
  const Camera cam = make_camera(eye, target, aspect);
  begin_programs(cam, 0);
  // No haze in the studio.
  for (const Shader sh : {Shader::kLit, Shader::kBlob}) {
    // The value stays in the program after this call, so it must be put back before the world is
    // drawn again.
    programs_.use(sh);
    gl::Uniform1f(programs_.loc(sh, Uniform::kHazeHalf), 0);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  gl::ActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  reset_instance_defaults();

  // The truck turns on a round stand, centred on its length.
  const Mat4 frame =
      Mat4::rotation(engine::Quat::axis_angle({0, 1, 0}, turn)) * Mat4::translation({0, 0, -mid_z});
  programs_.use(Shader::kLit);
  TruckView view{index, frame, 0};
  // The wheels carry truck 0 to match the slot passed to draw_truck, and the spec's own radius, so
  // they are drawn unscaled.
  std::vector<Wheel> wheels;
  // At rest each wheel stands on the ground under its mount.
  for (const vehicle::WheelMount& m : vehicle::wheel_mounts(s))
    wheels.push_back({frame.transform_point({m.connection.x, s.wheel_radius, m.connection.z}),
                      engine::Quat::axis_angle({0, 1, 0}, turn), s.wheel_radius, tyre_width(s), 0});
  draw_truck(view, wheels, 0);
  const float stand = half_length * 1.05f;
  // Scaled in x and z only, so a longer truck gets a wider stand of the same thickness.
  draw_lit(stand_, Mat4::scaling({stand, 1, stand}));
  // A studio backdrop behind it, then its soft shadow on the stand.
  draw_sky(cam, kStudioTop, kStudioFloor, 0);
  std::vector<BlobVertex> v;
  std::vector<std::uint32_t> idx;
  add_shadow_blobs(
      {{frame.transform_point({0, 0, mid_z}), column(frame, 2), length / 2 + 0.1f,
        (s.track + 0.3f) / 2 + 0.1f, 0.6f}},
      [](float, float) { return 0.0f; }, v, idx);
  update_mesh(marks_, v.data(), v.size() * sizeof(BlobVertex), idx.data(),
              idx.size() * sizeof(std::uint32_t), stats_);
  // marks_ now holds the preview's shadow, so the record of draw's last upload no longer fits it;
  // without this, unchanged shadows in the world would not be sent again.
  marks_sent_.clear();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  programs_.use(Shader::kBlob);
  gl::BindVertexArray(marks_.vao);
  draw_indexed(stats_, Shader::kBlob, marks_, marks_.index_count);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const Shader sh : {Shader::kLit, Shader::kBlob}) {
    programs_.use(sh);
    gl::Uniform1f(programs_.loc(sh, Uniform::kHazeHalf), kHazeHalf);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  // Back to the whole window for whatever is drawn next.
  glViewport(0, 0, window_w, window_h);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
}

}  // namespace render
