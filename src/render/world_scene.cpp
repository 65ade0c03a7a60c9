/*
 * Sends one terrain's ground, roads, props and water to the GPU once, then picks what to draw of
 * them frame by frame. The ground, roads and props are kept in the grid's own frame and moved by
 * the origin in the model matrix, while the water is built in world coordinates. prepare() fills
 * the lists of visible chunks and roads that the draw methods read, so it has to run before them
 * in a frame. Terrain and roads share one scratch batch, which is cleared before each use.
 */
#include "render/world_scene.h"

#include <algorithm>
#include <cmath>

#include "physics/height_grid.h"
#include "render/gl.h"
#include "render/road_mask.h"
#include "vehicle/courses.h"

namespace render {
namespace {

using engine::Vec3;

constexpr float kRoadReach = 12.0f;  // how far the road distances are worked out
// Upper limit for the side of a water cell: a lake 20 across gets ceil(20 / 8) = 3 cells of about
// 6.67.
constexpr float kWaterCell = 8.0f;

// A lake surface over the part of the grid that lies under the water, in world coordinates.
std::vector<Vec3> water_grid(const physics::HeightGrid& g, const Vec3& origin, float level,
                             std::vector<std::uint32_t>& idx) {
  // The bounds start inside out, so that x1 < x0 still holds below if no sample is low enough.
  float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
  // Samples up to half a unit above the water count too, which carries the sheet a little into the
  // banks. With the level at 10 and the origin at height 2, a sample of 8.4 is taken and one of
  // 8.6 is not.
  for (int j = 0; j < g.samples_z(); ++j)
    for (int i = 0; i < g.samples_x(); ++i)
      if (g.at(i, j) + origin.y < level + 0.5f) {
        const float x = g.origin_x() + static_cast<float>(i) * g.cell(),
                    z = g.origin_z() + static_cast<float>(j) * g.cell();
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        z0 = std::min(z0, z);
        z1 = std::max(z1, z);
      }
  std::vector<Vec3> v;
  if (x1 < x0) return v;
  // At least one cell each way: bounds of zero width would otherwise give nx = 0 and a division by
  // zero in the vertices.
  const int nx = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kWaterCell)));
  const int nz = std::max(1, static_cast<int>(std::ceil((z1 - z0) / kWaterCell)));
  // Row by row from the low corner to the high one. The constructor relies on this order when it
  // takes front() and back() as the corners of the water's box.
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i)
      v.push_back({origin.x + x0 + static_cast<float>(i) * (x1 - x0) / static_cast<float>(nx),
                   level,
                   origin.z + z0 + static_cast<float>(j) * (z1 - z0) / static_cast<float>(nz)});
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // Corners of a cell: b is the next in x, c the next in z, d the opposite one. With nx = 3,
      // cell (1, 1) has a = 5, b = 6, c = 9, d = 10. Both triangles are wound to face up, which
      // matters because back faces are culled.
      const auto a = static_cast<std::uint32_t>(j * (nx + 1) + i), b = a + 1;
      const auto c = a + static_cast<std::uint32_t>(nx + 1), d = c + 1;
      for (std::uint32_t k : {a, c, b, b, c, d}) idx.push_back(k);
    }
  return v;
}

// Distance from p to the nearest point of the box, 0 inside it. On an axis where p lies between
// the faces the gap is 0; with gaps of 3 in x and 4 in z the result is 5.
float box_distance(const Vec3& lo, const Vec3& hi, const Vec3& p) {
  const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
  const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
  const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// How far props of a kind are drawn. draw_props() compares it with the distance to the chunk's
// box, not to the prop, so a prop at the far side of a chunk can still show beyond its reach.
float prop_reach(PropKind kind) {
  switch (kind) {
    case PropKind::kPine:
    case PropKind::kBroadleaf:
      return 165.0f;
    case PropKind::kRock:
      return 90.0f;
    case PropKind::kFence:
      return 90.0f;
    case PropKind::kSignLeft:
    case PropKind::kSignRight:
      return 110.0f;
  }
  return 100.0f;
}

// The order of the steps matters: the road lines go into placing the props, the props' shade goes
// into the ground, and the props can be sorted by chunk once the terrain knows its chunk counts.
WorldScene::WorldScene(const physics::HeightGrid& g, const Vec3& origin, std::optional<float> water,
                       RenderStats& stats)
    : grid_(&g), origin_(origin), water_level_(water) {
  const std::vector<std::vector<Vec3>> lines = map_road_lines(g);
  const std::vector<float> distance = road_distance(g, lines, kRoadReach);
  // The grid's frame is the scene's: the water level is taken into it.
  const std::optional<float> local_water =
      water ? std::optional<float>(*water - origin.y) : std::nullopt;
  PropInputs pin;
  pin.grid = &g;
  pin.lines = &lines;
  pin.water_level = local_water;
  pin.seed = vehicle::kMapSeed;
  std::vector<Prop> props = place_props(pin);

  GroundInputs gin;
  // Without roads the ground is given an empty list instead of distances.
  gin.road_distance = lines.empty() ? std::vector<float>{} : distance;
  gin.shoulder = road_mask(g, 1, g.samples_x(), g.samples_z());
  gin.shade = prop_shade(g, props);
  gin.water_level = local_water;
  terrain_ = TerrainMesh::build(g, gin);
  terrain_gpu_ = upload_mesh(Layout::kTerrain, terrain_.vertices(), terrain_.indices(), stats);
  // The GPU has the vertices now. The chunk boxes and index patterns stay in memory, since
  // prepare() and draw_terrain() read them.
  terrain_.drop_vertices();

  roads_ = RoadMesh::build(g, lines);
  // Without roads roads_gpu_ keeps no vao, and draw_roads() returns at once.
  if (!roads_.indices.empty())
    roads_gpu_ = upload_mesh(Layout::kRoad, roads_.vertices, roads_.indices, stats);
  // clear() keeps the capacity, so shrink_to_fit() asks for the memory back. The pieces are kept:
  // they hold the boxes and index ranges the frames need.
  roads_.vertices.clear();
  roads_.vertices.shrink_to_fit();
  roads_.indices.clear();
  roads_.indices.shrink_to_fit();

  // Props sorted by kind, then by the chunk they stand in, so the props of one kind in chunks that
  // follow each other are one run of the instance buffer, drawn at once.
  const auto chunk_of = [&](const Prop& p) {
    // The clamp keeps a prop on the far edge in the last chunk. The number must match the order of
    // terrain_.chunks(), as draw_props() looks up spans by it. With chunks 64 wide and 4 to a row,
    // a prop 150 along x and 70 along z has cx = 2, cz = 1 and chunk 1 * 4 + 2 = 6.
    const int cx = std::clamp(static_cast<int>((p.at.x - g.origin_x()) / (kChunkCells * g.cell())),
                              0, terrain_.chunks_x() - 1);
    const int cz = std::clamp(static_cast<int>((p.at.z - g.origin_z()) / (kChunkCells * g.cell())),
                              0, terrain_.chunks_z() - 1);
    return cz * terrain_.chunks_x() + cx;
  };
  std::stable_sort(props.begin(), props.end(), [&](const Prop& a, const Prop& b) {
    const int ca = chunk_of(a), cb = chunk_of(b);
    return a.kind != b.kind ? a.kind < b.kind : ca < cb;
  });
  props_by_chunk_.assign(terrain_.chunks().size(), {});
  std::vector<PropInstance> instances;
  for (const Prop& p : props) {
    Span& s =
        props_by_chunk_[static_cast<std::size_t>(chunk_of(p))][static_cast<std::size_t>(p.kind)];
    // After the sort, props of one kind and chunk are neighbours, so a first index and a count
    // describe them. Three pines in chunk 0 and two in chunk 2 give the spans {0, 3} and {3, 2}.
    if (s.count == 0) s.first = static_cast<int>(instances.size());
    ++s.count;
    instances.push_back({{p.at.x, p.at.y, p.at.z, p.yaw * engine::kDegToRad},
                         p.scale,
                         {p.tint.r, p.tint.g, p.tint.b, 255}});
  }
  prop_total_ = instances.size();
  if (!instances.empty()) {
    prop_instances_ =
        upload_buffer(instances.data(), instances.size() * sizeof(PropInstance), stats);
    for (int k = 0; k < kPropKinds; ++k)
      for (int far = 0; far < 2; ++far) {
        const MeshData m = prop_mesh(static_cast<PropKind>(k), far == 1);
        prop_meshes_[static_cast<std::size_t>(k)][static_cast<std::size_t>(far)] =
            upload_mesh(Layout::kLit, m.vertices, m.indices, stats);
      }
  }

  if (water) {
    std::vector<std::uint32_t> idx;
    const std::vector<Vec3> v = water_grid(g, origin, *water, idx);
    if (!v.empty()) {
      water_ = upload_mesh(Layout::kPosition, v, idx, stats);
      // The sheet is flat, so its box gets half a unit above and below for the view test.
      water_lo_ = v.front() - Vec3{0, 0.5f, 0};
      water_hi_ = v.back() + Vec3{0, 0.5f, 0};
    }
  }
}

// Frees GPU objects, so the OpenGL context has to be current still. Meshes that were not uploaded
// are passed as well, such as water_ on a dry map.
WorldScene::~WorldScene() {
  release(terrain_gpu_);
  release(roads_gpu_);
  for (auto& kind : prop_meshes_)
    for (GpuMesh& m : kind) release(m);
  release_buffer(prop_instances_);
  release(water_);
}

// Tells whether this scene can be kept for the given terrain. The grid is compared by address, so
// heights changed inside the same grid do not count as a difference; the origin and water level
// must be equal exactly.
bool WorldScene::is_for(const physics::HeightGrid& g, const Vec3& origin,
                        std::optional<float> water) const {
  return grid_ == &g && origin_ == origin && water_level_ == water;
}

// Shifts the point into the grid's frame and the height back out: with the origin at (100, 5, 0),
// world x 110 is looked up at 10, and a grid height of 2 comes back as 7.
float WorldScene::ground(float x, float z) const {
  return grid_->height(x - origin_.x, z - origin_.z) + origin_.y;
}

void WorldScene::prepare(const FrameView& view) {
  view_ = view;
  // Distances are measured in the grid's frame, hence the local eye; the frustum is in world
  // space, so boxes get the origin added before they are tested.
  const Vec3 eye = view.eye - origin_;
  // Levels are picked for chunks out of view too: stitch_mask() takes the whole list, and a
  // visible chunk may border a hidden one.
  const std::vector<int> lods = pick_lods(terrain_, eye, kTerrainLodDistances);
  visible_.clear();
  const auto& chunks = terrain_.chunks();
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    const TerrainChunk& c = chunks[k];
    // Props stand above the ground: a chunk is in view when its props may be.
    const Vec3 top{c.hi.x, c.hi.y + 7.0f, c.hi.z};
    if (!view.frustum.sees_box(c.lo + origin_, top + origin_)) continue;
    const int index = static_cast<int>(k);
    visible_.push_back(
        {index, box_distance(c.lo, c.hi, eye), lods[k], stitch_mask(terrain_, lods, index)});
  }
  // Near to far, so the nearest ground hides what lies behind it before that is shaded.
  std::sort(visible_.begin(), visible_.end(),
            [](const VisibleChunk& a, const VisibleChunk& b) { return a.distance < b.distance; });
  chunks_drawn_ = static_cast<int>(visible_.size());
  // These pointers lead into visible_, so they are taken after it is filled and sorted; changing
  // visible_ later would leave them wrong. draw_props() needs the order by index to join
  // neighbouring spans.
  visible_by_index_.clear();
  for (const VisibleChunk& v : visible_) visible_by_index_.push_back(&v);
  std::sort(visible_by_index_.begin(), visible_by_index_.end(),
            [](const VisibleChunk* a, const VisibleChunk* b) { return a->index < b->index; });
  visible_roads_.clear();
  for (std::size_t k = 0; k < roads_.pieces.size(); ++k) {
    const RoadPiece& p = roads_.pieces[k];
    const float d = box_distance(p.lo, p.hi, eye);
    if (d < kRoadDrawDistance && view.frustum.sees_box(p.lo + origin_, p.hi + origin_)) {
      // Steps up while the distance has reached the next limit: 130 passes 50 and 120 but not 220,
      // so lod is 2. A distance exactly on a limit takes the coarser level.
      int lod = 0;
      while (lod < kRoadLods - 1 && d >= kRoadLodDistances[static_cast<std::size_t>(lod)]) ++lod;
      visible_roads_.push_back({static_cast<int>(k), lod});
    }
  }
  water_seen_ = water_.vao && view.frustum.sees_box(water_lo_, water_hi_);
}

void WorldScene::draw_terrain(const Programs& p, RenderStats& stats) const {
  p.use(Shader::kTerrain);
  gl::UniformMatrix4fv(p.loc(Shader::kTerrain, Uniform::kModel), 1, GL_FALSE,
                       Mat4::translation(origin_).data());
  gl::BindVertexArray(terrain_gpu_.vao);
  // Every chunk in view in one call, nearest first.
  batch_.clear();
  // Chunks of the same level and stitching share one index pattern; base_vertex moves it onto the
  // chunk's own vertices.
  for (const VisibleChunk& v : visible_) {
    const IndexRange r = terrain_.pattern(v.lod, v.stitch);
    batch_.add(terrain_gpu_, r.count, r.first,
               terrain_.chunks()[static_cast<std::size_t>(v.index)].base_vertex);
  }
  draw_multi(stats, Shader::kTerrain, terrain_gpu_, batch_);
}

void WorldScene::draw_roads(const Programs& p, RenderStats& stats, bool junctions) const {
  if (!roads_gpu_.vao || visible_roads_.empty()) return;
  p.use(Shader::kRoad);
  gl::UniformMatrix4fv(p.loc(Shader::kRoad, Uniform::kModel), 1, GL_FALSE,
                       Mat4::translation(origin_).data());
  gl::BindVertexArray(roads_gpu_.vao);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls the strips towards the eye in depth, so they win over the ground
  // they lie on instead of flickering against it.
  glPolygonOffset(-1.0f, -4.0f);
  batch_.clear();
  if (!junctions) {
    // A stretch no other road comes near is drawn before the ground, which then is not shaded
    // under it.
    for (const VisibleRoad& v : visible_roads_) {
      const RoadPiece& piece = roads_.pieces[static_cast<std::size_t>(v.piece)];
      // A piece with asphalt of its own to draw is left to the junction pass, which tests the same
      // count the other way round.
      if (piece.asphalt.count > 0) continue;
      const IndexRange& r = piece.lods[static_cast<std::size_t>(v.lod)];
      batch_.add(roads_gpu_, r.count, r.first, 0);
    }
    draw_multi(stats, Shader::kRoad, roads_gpu_, batch_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return;
  }
  // Where roads meet, their strips lie within centimetres of each other, each laid on the ground
  // its own way: depth cannot tell which is on top. There they are painted over the ground in
  // order, leaving the depth buffer alone: the bottom road first, then every road's asphalt over
  // all the verges.
  glDepthMask(GL_FALSE);
  // GL_LEQUAL lets a strip through where its depth equals what is already there.
  glDepthFunc(GL_LEQUAL);
  // Backwards through the pieces, so the earlier ones are painted last and end up on top.
  for (auto v = visible_roads_.rbegin(); v != visible_roads_.rend(); ++v) {
    const RoadPiece& piece = roads_.pieces[static_cast<std::size_t>(v->piece)];
    if (piece.asphalt.count == 0) continue;
    const IndexRange& r = piece.lods[static_cast<std::size_t>(v->lod)];
    batch_.add(roads_gpu_, r.count, r.first, 0);
  }
  draw_multi(stats, Shader::kRoad, roads_gpu_, batch_);
  batch_.clear();
  // Lone stretches are not skipped here, but their asphalt range is empty and draws nothing.
  for (auto v = visible_roads_.rbegin(); v != visible_roads_.rend(); ++v) {
    const RoadPiece& piece = roads_.pieces[static_cast<std::size_t>(v->piece)];
    batch_.add(roads_gpu_, piece.asphalt.count, piece.asphalt.first, 0);
  }
  draw_multi(stats, Shader::kRoad, roads_gpu_, batch_);
  // Puts the default depth state back. With the mask left off, later draws would write no depth
  // and a clear of the depth buffer would do nothing.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void WorldScene::draw_props(const Programs& p, RenderStats& stats) const {
  if (!prop_instances_) return;
  p.use(Shader::kLit);
  gl::UniformMatrix4fv(p.loc(Shader::kLit, Uniform::kModel), 1, GL_FALSE,
                       Mat4::translation(origin_).data());
  gl::Uniform1f(p.loc(Shader::kLit, Uniform::kTime), view_.seconds);
  // Uniforms keep their values between draws, so the lamps are set to zero here rather than left
  // as a former draw had them.
  gl::Uniform2f(p.loc(Shader::kLit, Uniform::kLamps), 0, 0);
  for (int k = 0; k < kPropKinds; ++k) {
    const auto kind = static_cast<PropKind>(k);
    Span run;
    int run_far = 0;
    // Draws the collected run and empties it. OpenGL 3.3 draw calls have no base instance, so the
    // instance buffer is pointed at the run's first prop instead.
    const auto flush = [&] {
      if (run.count == 0) return;
      const GpuMesh& m =
          prop_meshes_[static_cast<std::size_t>(k)][static_cast<std::size_t>(run_far)];
      point_instances(m, prop_instances_, static_cast<std::size_t>(run.first));
      draw_indexed(stats, Shader::kLit, m, m.index_count, 0, 0, run.count);
      run = {};
    };
    for (const VisibleChunk* v : visible_by_index_) {
      const Span& s =
          props_by_chunk_[static_cast<std::size_t>(v->index)][static_cast<std::size_t>(k)];
      if (s.count == 0 || v->distance > prop_reach(kind)) continue;
      const int far = v->distance < kPropDetailDistance ? 0 : 1;
      // A run ends when the mesh changes or the spans do not touch. Spans {0, 3} and {3, 2} at the
      // same detail become one call of 5 instances; a following {9, 1} starts another, because the
      // props between belong to a skipped chunk.
      if (run.count > 0 && (far != run_far || s.first != run.first + run.count)) flush();
      if (run.count == 0) {
        run.first = s.first;
        run_far = far;
      }
      run.count += s.count;
    }
    // The last run has no successor to end it.
    flush();
  }
}

void WorldScene::draw_water(const Programs& p, RenderStats& stats) const {
  if (!water_seen_) return;
  p.use(Shader::kWater);
  // The identity, because the water's vertices already include the origin.
  gl::UniformMatrix4fv(p.loc(Shader::kWater, Uniform::kModel), 1, GL_FALSE, Mat4{}.data());
  gl::BindVertexArray(water_.vao);
  draw_indexed(stats, Shader::kWater, water_, water_.index_count);
}

}  // namespace render
