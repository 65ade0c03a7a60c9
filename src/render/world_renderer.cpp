#include "render/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/height_grid.h"
#include "render/gl.h"
#include "render/road_mask.h"

namespace render {
namespace {

struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float r, g, b, a;
};

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
uniform mat4 u_model;
uniform vec4 u_tint;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
  vec4 w = u_model * vec4(a_pos, 1.0);
  v_world = w.xyz;
  v_normal = mat3(u_model) * a_normal;
  v_color = a_color * u_tint;
  gl_Position = u_view_proj * w;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_eye;
uniform vec3 u_light;
uniform vec3 u_fog;
out vec4 frag;
void main() {
  vec3 n = normalize(v_normal);
  float sun = max(dot(n, -u_light), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 c = v_color.rgb * (0.30 * sky + 0.20 + 0.70 * sun);
  float d = length(v_world - u_eye);
  float haze = 1.0 - exp(-pow(d / 700.0, 2.0));
  frag = vec4(mix(c, u_fog, haze), v_color.a);
}
)";

// The sky: a triangle over the whole screen, coloured from zenith to horizon by screen height.
constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
out float v_y;
void main() {
  v_y = a_pos.y;
  gl_Position = vec4(a_pos.xy, 0.9999, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in float v_y;
uniform vec3 u_fog;
out vec4 frag;
void main() {
  vec3 zenith = vec3(0.22, 0.45, 0.80);
  frag = vec4(mix(u_fog, zenith, clamp(v_y * 0.9 + 0.2, 0.0, 1.0)), 1.0);
}
)";

constexpr float kFog[3] = {0.74f, 0.83f, 0.92f};
constexpr float kSun[3] = {-0.35f, -0.80f, 0.45f};

unsigned compile(unsigned type, const char* source, std::string* error) {
  const unsigned s = gl::CreateShader(type);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  int ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string("shader: ") + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

unsigned link(const char* vs, const char* fs, std::string* error) {
  const unsigned v = compile(GL_VERTEX_SHADER, vs, error);
  const unsigned f = v ? compile(GL_FRAGMENT_SHADER, fs, error) : 0;
  if (!f) return 0;
  const unsigned p = gl::CreateProgram();
  gl::AttachShader(p, v);
  gl::AttachShader(p, f);
  gl::LinkProgram(p);
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  int ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
    *error = std::string("program: ") + log;
    gl::DeleteProgram(p);
    return 0;
  }
  return p;
}

Mesh upload(const std::vector<Vertex>& v, const std::vector<std::uint32_t>& idx) {
  Mesh m;
  gl::GenVertexArrays(1, &m.vao);
  gl::BindVertexArray(m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
  gl::GenBuffers(1, &m.ibo);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, px)));
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  for (unsigned i = 0; i < 3; ++i) gl::EnableVertexAttribArray(i);
  gl::BindVertexArray(0);
  m.index_count = static_cast<int>(idx.size());
  return m;
}

void release(Mesh& m) {
  if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
  if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
  if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  m = {};
}

Mesh make_cube() {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  // Each face: its normal and two axes spanning it.
  struct Face {
    float n[3], a[3], b[3];
  };
  static constexpr Face kFaces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : kFaces) {
    const auto base = static_cast<std::uint32_t>(v.size());
    for (int k = 0; k < 4; ++k) {
      const float s = (k & 1) ? 1.0f : -1.0f, t = (k & 2) ? 1.0f : -1.0f;
      v.push_back({f.n[0] + f.a[0] * s + f.b[0] * t, f.n[1] + f.a[1] * s + f.b[1] * t,
                   f.n[2] + f.a[2] * s + f.b[2] * t, f.n[0], f.n[1], f.n[2], 1, 1, 1, 1});
    }
    for (std::uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) idx.push_back(base + k);
  }
  return upload(v, idx);
}

// A cylinder of radius 1 along y from -0.5 to 0.5, with caps.
Mesh make_cylinder(int sides) {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  for (int i = 0; i <= sides; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(sides);
    const float c = std::cos(a), s = std::sin(a);
    v.push_back({c, -0.5f, s, c, 0, s, 1, 1, 1, 1});
    v.push_back({c, 0.5f, s, c, 0, s, 1, 1, 1, 1});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
    const std::uint32_t k = 2 * i;
    for (std::uint32_t j : {k, k + 1, k + 3, k, k + 3, k + 2}) idx.push_back(j);
  }
  for (float y : {-0.5f, 0.5f}) {
    const auto centre = static_cast<std::uint32_t>(v.size());
    // Caps a shade darker, like a hub.
    v.push_back({0, y, 0, 0, y * 2, 0, 0.6f, 0.6f, 0.6f, 1});
    for (int i = 0; i <= sides; ++i) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(sides);
      v.push_back({std::cos(a), y, std::sin(a), 0, y * 2, 0, 0.8f, 0.8f, 0.8f, 1});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i)
      for (std::uint32_t j : {centre, centre + 1 + i, centre + 2 + i}) idx.push_back(j);
  }
  return upload(v, idx);
}

// A flat square of `cells` x `cells` tiles over [-1, 1]^2 at y = 0, in two alternating shades.
Mesh make_tiled_plane(int cells, engine::Color a, engine::Color b) {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const engine::Color& c = ((i + j) % 2) ? a : b;
      const float x0 = -1 + 2.0f * static_cast<float>(i) / static_cast<float>(cells);
      const float z0 = -1 + 2.0f * static_cast<float>(j) / static_cast<float>(cells);
      const float d = 2.0f / static_cast<float>(cells);
      const auto base = static_cast<std::uint32_t>(v.size());
      for (int k = 0; k < 4; ++k)
        v.push_back({x0 + ((k & 1) ? d : 0), 0, z0 + ((k & 2) ? d : 0), 0, 1, 0, c.r, c.g, c.b, c.a});
      for (std::uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) idx.push_back(base + k);
    }
  return upload(v, idx);
}

// Colour of the ground by height within the terrain's range and by slope (steep ground is rock).
engine::Color ground_color(float t, float steep) {
  struct Band {
    float upto;
    engine::Color color;
  };
  static constexpr Band kBands[] = {
      {0.08f, {0.76f, 0.70f, 0.50f, 1}},  // sand by the water
      {0.45f, {0.36f, 0.58f, 0.25f, 1}},  // meadow
      {0.75f, {0.30f, 0.46f, 0.22f, 1}},  // upland
      {0.92f, {0.50f, 0.46f, 0.42f, 1}},  // rock
      {2.00f, {0.93f, 0.94f, 0.96f, 1}},  // snow
  };
  engine::Color c = kBands[0].color;
  for (const Band& b : kBands)
    if (t <= b.upto) {
      c = b.color;
      break;
    }
  const engine::Color rock{0.48f, 0.44f, 0.40f, 1};
  const float k = std::clamp((steep - 0.35f) * 3.0f, 0.0f, 1.0f);
  return {c.r + (rock.r - c.r) * k, c.g + (rock.g - c.g) * k, c.b + (rock.b - c.b) * k, 1};
}

constexpr int kChunkCells = 32;
constexpr std::array<int, 3> kLodSteps{1, 2, 4};
constexpr std::array<float, 2> kLodDistances{110.0f, 230.0f};

Mesh make_terrain(const physics::HeightGrid& g) {
  const int nx = g.samples_x(), nz = g.samples_z();
  const float lo = g.min_height(), hi = g.max_height(), span = std::max(hi - lo, 1.0f);
  const std::vector<float> road = road_mask(g, 1, nx, nz);
  const engine::Color asphalt{0.34f, 0.33f, 0.31f, 1};
  std::vector<Vertex> v;
  v.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz));
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const float x = g.origin_x() + static_cast<float>(i) * g.cell();
      const float z = g.origin_z() + static_cast<float>(j) * g.cell();
      const float y = g.at(i, j);
      const float e = g.cell();
      const float dx = g.height(x + e, z) - g.height(x - e, z), dz = g.height(x, z + e) - g.height(x, z - e);
      const engine::Vec3 n = normalize({-dx, 2 * e, -dz});
      const engine::Color g0 = ground_color((y - lo) / span, 1.0f - n.y);
      const float k = road[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i)];
      const engine::Color c{g0.r + (asphalt.r - g0.r) * k, g0.g + (asphalt.g - g0.g) * k, g0.b + (asphalt.b - g0.b) * k, 1};
      v.push_back({x, y, z, n.x, n.y, n.z, c.r, c.g, c.b, 1});
    }
  std::vector<std::uint32_t> idx;
  std::vector<Mesh::Chunk> chunks;
  for (int cj = 0; cj < nz - 1; cj += kChunkCells)
    for (int ci = 0; ci < nx - 1; ci += kChunkCells) {
      const int ei = std::min(ci + kChunkCells, nx - 1), ej = std::min(cj + kChunkCells, nz - 1);
      Mesh::Chunk chunk;
      float ylo = 1e30f, yhi = -1e30f;
      for (int j = cj; j <= ej; ++j)
        for (int i = ci; i <= ei; ++i) {
          ylo = std::min(ylo, g.at(i, j));
          yhi = std::max(yhi, g.at(i, j));
        }
      chunk.lo = {g.origin_x() + static_cast<float>(ci) * g.cell(), ylo, g.origin_z() + static_cast<float>(cj) * g.cell()};
      chunk.hi = {g.origin_x() + static_cast<float>(ei) * g.cell(), yhi, g.origin_z() + static_cast<float>(ej) * g.cell()};
      for (std::size_t l = 0; l < kLodSteps.size(); ++l) {
        const int step = kLodSteps[l];
        chunk.lod[l].first = static_cast<int>(idx.size());
        for (int j = cj; j < ej; j += step)
          for (int i = ci; i < ei; i += step) {
            const int i2 = std::min(i + step, ei), j2 = std::min(j + step, ej);
            const auto at = [nx](int a, int b) { return static_cast<std::uint32_t>(b * nx + a); };
            for (std::uint32_t k : {at(i, j), at(i, j2), at(i2, j), at(i2, j), at(i, j2), at(i2, j2)}) idx.push_back(k);
          }
        chunk.lod[l].count = static_cast<int>(idx.size()) - chunk.lod[l].first;
      }
      chunks.push_back(chunk);
    }
  Mesh m = upload(v, idx);
  m.chunks = std::move(chunks);
  return m;
}

// False when the box lies wholly outside one of the clip volume's planes.
bool in_view(const Mat4& mvp, const engine::Vec3& lo, const engine::Vec3& hi) {
  std::array<std::array<float, 4>, 8> c{};
  for (int k = 0; k < 8; ++k) {
    const float x = (k & 1) ? hi.x : lo.x, y = (k & 2) ? hi.y : lo.y, z = (k & 4) ? hi.z : lo.z;
    for (int r = 0; r < 4; ++r) c[k][r] = mvp.at(r, 0) * x + mvp.at(r, 1) * y + mvp.at(r, 2) * z + mvp.at(r, 3);
  }
  for (int axis = 0; axis < 3; ++axis)
    for (const float sign : {-1.0f, 1.0f}) {
      bool all_out = true;
      for (const auto& p : c) all_out = all_out && sign * p[axis] > p[3];
      if (all_out) return false;
    }
  return true;
}

}  // namespace

bool WorldRenderer::TerrainKey::operator<(const TerrainKey& o) const {
  if (grid != o.grid) return grid < o.grid;
  if (samples != o.samples) return samples < o.samples;
  if (nx != o.nx) return nx < o.nx;
  return nz < o.nz;
}

WorldRenderer::~WorldRenderer() {
  if (!lit_) return;
  for (Mesh* m : {&cube_, &cylinder_, &ground_, &water_, &sky_triangle_}) release(*m);
  for (auto& [key, m] : terrain_) release(m);
  gl::DeleteProgram(lit_);
  gl::DeleteProgram(sky_);
}

bool WorldRenderer::init(std::string* error) {
  lit_ = link(kLitVertex, kLitFragment, error);
  sky_ = lit_ ? link(kSkyVertex, kSkyFragment, error) : 0;
  if (!sky_) return false;
  u_view_proj_ = gl::GetUniformLocation(lit_, "u_view_proj");
  u_model_ = gl::GetUniformLocation(lit_, "u_model");
  u_tint_ = gl::GetUniformLocation(lit_, "u_tint");
  u_eye_ = gl::GetUniformLocation(lit_, "u_eye");
  u_light_ = gl::GetUniformLocation(lit_, "u_light");
  u_fog_ = gl::GetUniformLocation(lit_, "u_fog");
  cube_ = make_cube();
  cylinder_ = make_cylinder(20);
  ground_ = make_tiled_plane(64, {0.40f, 0.60f, 0.28f, 1}, {0.36f, 0.55f, 0.25f, 1});
  water_ = make_tiled_plane(1, {0.15f, 0.40f, 0.65f, 0.78f}, {0.15f, 0.40f, 0.65f, 0.78f});
  sky_triangle_ = upload({{-1, -1, 0, 0, 0, 1, 1, 1, 1, 1}, {3, -1, 0, 0, 0, 1, 1, 1, 1, 1}, {-1, 3, 0, 0, 0, 1, 1, 1, 1, 1}},
                         {0, 1, 2});
  return true;
}

const Mesh& WorldRenderer::terrain_mesh(const TerrainPatch& patch) {
  const physics::HeightGrid& g = *patch.grid;
  const TerrainKey key{&g, g.data().data(), g.samples_x(), g.samples_z()};
  auto it = terrain_.find(key);
  if (it == terrain_.end()) {
    // A scene load replaces the terrain; keep only the mesh of the grid in use.
    for (auto& [k, m] : terrain_) release(m);
    terrain_.clear();
    it = terrain_.emplace(key, make_terrain(g)).first;
  }
  return it->second;
}

void WorldRenderer::draw_mesh(const Mesh& m, const Mat4& model, const engine::Color& tint) {
  gl::UniformMatrix4fv(u_model_, 1, GL_FALSE, model.data());
  const float t[4] = {tint.r, tint.g, tint.b, tint.a};
  gl::Uniform4fv(u_tint_, 1, t);
  gl::BindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr);
}

void WorldRenderer::draw_terrain(const Mesh& m, const Mat4& model, const Mat4& view_proj, const engine::Vec3& eye) {
  gl::UniformMatrix4fv(u_model_, 1, GL_FALSE, model.data());
  const float t[4] = {1, 1, 1, 1};
  gl::Uniform4fv(u_tint_, 1, t);
  gl::BindVertexArray(m.vao);
  const Mat4 mvp = view_proj * model;
  const engine::Vec3 eye_local = eye - model.transform_point({0, 0, 0});
  for (const Mesh::Chunk& c : m.chunks) {
    if (!in_view(mvp, c.lo, c.hi)) continue;
    const engine::Vec3 mid = (c.lo + c.hi) * 0.5f;
    const float d = (mid - eye_local).length();
    const std::size_t lod = d < kLodDistances[0] ? 0 : d < kLodDistances[1] ? 1 : 2;
    const Mesh::Range& r = c.lod[lod];
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
  }
}

void WorldRenderer::draw(const WorldModel& world, const ChaseCamera& camera, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(kFog[0], kFog[1], kFog[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);

  glDisable(GL_DEPTH_TEST);
  gl::UseProgram(sky_);
  gl::Uniform3fv(gl::GetUniformLocation(sky_, "u_fog"), 1, kFog);
  gl::BindVertexArray(sky_triangle_.vao);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  if (world.empty()) {
    gl::BindVertexArray(0);
    return;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  gl::UseProgram(lit_);
  const Mat4 proj = Mat4::perspective(55.0f, static_cast<float>(width) / static_cast<float>(std::max(height, 1)), 0.3f, 2000.0f);
  const Mat4 vp = proj * camera.view();
  gl::UniformMatrix4fv(u_view_proj_, 1, GL_FALSE, vp.data());
  const float eye[3] = {camera.eye().x, camera.eye().y, camera.eye().z};
  gl::Uniform3fv(u_eye_, 1, eye);
  const engine::Vec3 sun = normalize({kSun[0], kSun[1], kSun[2]});
  const float light[3] = {sun.x, sun.y, sun.z};
  gl::Uniform3fv(u_light_, 1, light);
  gl::Uniform3fv(u_fog_, 1, kFog);

  const engine::Color white{1, 1, 1, 1};
  for (const TerrainPatch& t : world.terrain) draw_terrain(terrain_mesh(t), Mat4::translation(t.origin), vp, camera.eye());
  if (world.terrain.empty() && world.focus) {
    // No terrain collider yet: a tiled ground at the truck's level.
    const engine::Vec3 c = world.focus->position;
    const float half = 320.0f, tile = 2 * half / 64;
    const engine::Vec3 at{std::round(c.x / (2 * tile)) * 2 * tile, c.y, std::round(c.z / (2 * tile)) * 2 * tile};
    draw_mesh(ground_, Mat4::translation(at) * Mat4::scaling({half, 1, half}), white);
  }
  for (const Solid& s : world.solids) draw_mesh(cube_, s.model, s.color);
  const engine::Color tyre{0.12f, 0.12f, 0.12f, 1};
  // The cylinder runs along y; a wheel's axle is the truck's x axis.
  const Mat4 axle = Mat4::rotation(engine::Quat::axis_angle({0, 0, 1}, 90));
  for (const Wheel& w : world.wheels)
    draw_mesh(cylinder_, Mat4::translation(w.position) * Mat4::rotation(w.rotation) * axle *
                             Mat4::scaling({w.radius, w.width, w.radius}),
              tyre);

  // Translucent things last, without writing depth.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (world.water_level) {
    const engine::Vec3 c = world.focus ? world.focus->position : camera.target();
    draw_mesh(water_, Mat4::translation({c.x, *world.water_level, c.z}) * Mat4::scaling({1500, 1, 1500}), white);
  }
  for (const FinishMarker& f : world.finishes) {
    const Mat4 frame = Mat4::translation(f.position) * Mat4::rotation(f.rotation);
    draw_mesh(cube_, frame * Mat4::scaling(f.half_extents), {0.2f, 0.95f, 0.35f, 0.30f});
    // A bright strip on the ground where the zone begins.
    const engine::Vec3 strip{f.half_extents.x, 0.05f, 0.4f};
    draw_mesh(cube_, frame * Mat4::translation({0, 0.05f - f.half_extents.y, -f.half_extents.z}) * Mat4::scaling(strip),
              {0.95f, 0.95f, 0.95f, 0.85f});
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
}

}  // namespace render
