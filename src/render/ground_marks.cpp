/*
 * Builds meshes that lie on the ground by walking grid points, asking the height callback at each
 * one and lifting the answer by kMarkLift. Shadows are appended to the caller's vectors, so one
 * buffer can serve many casters, while the finish line comes back as a mesh of its own. Neither
 * function keeps state or draws.
 */
#include "render/ground_marks.h"

#include <algorithm>
#include <cmath>

#include "render/mat4.h"

namespace render {
namespace {

using engine::Vec3;

constexpr int kBlobGrid = 5;  // vertices a side
constexpr int kSmallBlobGrid = 3;
constexpr float kBlobReach = 1.5f;  // the blob reaches this far past the footprint's half sizes

}  // namespace

void add_shadow_blobs(const std::vector<ShadowCaster>& casters, const GroundHeight& ground,
                      std::vector<BlobVertex>& v, std::vector<std::uint32_t>& idx) {
  for (const ShadowCaster& c : casters) {
    Vec3 f{c.forward.x, 0, c.forward.z};
    // A forward that points almost straight up or down leaves nearly nothing to divide by once y
    // is dropped, so +z stands in.
    f = glm::length(f) > 1e-4f ? normalize(f) : Vec3{0, 0, 1};
    const Vec3 right{f.z, 0, -f.x};
    const float height = c.centre.y - ground(c.centre.x, c.centre.z);
    // The fade is measured from the centre: 2.5 above the ground halves a strength of 0.5 to 0.25,
    // and a centre below the ground is clamped to full strength.
    const float strength = c.strength * std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
    if (strength <= 0.01f) continue;
    // Indices count from the start of the shared vector, so this is taken before the blob's own
    // vertices go in.
    const auto base = static_cast<std::uint32_t>(v.size());
    const int n = c.small ? kSmallBlobGrid : kBlobGrid;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const float s = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n - 1);
        const float t = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(n - 1);
        const Vec3 p = c.centre + right * (s * c.half_width * kBlobReach) +
                       f * (t * c.half_length * kBlobReach);
        BlobVertex out{};
        out.pos[0] = p.x;
        out.pos[1] = ground(p.x, p.z) + kMarkLift;
        out.pos[2] = p.z;
        // The uv runs from -1 to 1 with 0 at the middle; with a reach of 1.5 the footprint's own
        // edge lies at about 0.67.
        out.uv[0] = s;
        out.uv[1] = t;
        out.strength = strength;
        v.push_back(out);
      }
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = base + static_cast<std::uint32_t>(j * n + i);
        const std::uint32_t b = a + 1, d = a + static_cast<std::uint32_t>(n), e = d + 1;
        // Across to the right, then forward: facing up.
        for (std::uint32_t k : {a, d, b, b, d, e}) idx.push_back(k);
      }
  }
}

MeshData finish_line(const Vec3& centre, float heading, float width, const GroundHeight& ground) {
  MeshData m;
  const float a = heading * engine::kDegToRad;
  const Vec3 f{std::sin(a), 0, std::cos(a)}, right{f.z, 0, -f.x};
  constexpr float kDepth = 1.2f;
  // Whole cells only, stretched to fill the width: 10 gives round(8.33) = 8 cells of 1.25, and a
  // narrow line still gets one.
  const int cells = std::max(1, static_cast<int>(std::round(width / kDepth)));
  const float cell = width / static_cast<float>(cells);
  const UvRect r = tile_uv(Tile::kChecker);
  // Each cell shows a quarter of the chequer tile, four squares a side, so cells join seamlessly.
  const float du = (r.u1 - r.u0) / 2.0f, dv = (r.v1 - r.v0) / 2.0f;
  for (int i = 0; i < cells; ++i) {
    {
      const auto base = static_cast<std::uint32_t>(m.vertices.size());
      for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the right edge and bit 1 the front one. Cells share no vertices,
        // because each starts again at the tile's u0.
        const float s = -width / 2 + cell * static_cast<float>(i + (k & 1));
        const float t = (k & 2) ? kDepth / 2 : -kDepth / 2;
        const Vec3 p = centre + right * s + f * t;
        LitVertex out{};
        out.pos[0] = p.x;
        out.pos[1] = ground(p.x, p.z) + kMarkLift;
        out.pos[2] = p.z;
        out.normal[1] = 1;
        out.uv[0] = r.u0 + du * static_cast<float>(k & 1);
        out.uv[1] = r.v0 + dv * static_cast<float>((k & 2) ? 1 : 0);
        out.color = rgba8(1, 1, 1);
        m.vertices.push_back(out);
      }
      for (std::uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u}) m.indices.push_back(base + k);
    }
  }
  return m;
}

}  // namespace render
