/*
 * Turns a height grid into shaded vertices cut into square chunks, and picks how coarsely each
 * chunk is drawn. build shades each sample once, copies the samples into chunks and writes one
 * index list for each pairing of detail level and stitched edges, shared by all chunks. To draw,
 * pick_lods comes first and gives a level per chunk from the eye's distance; stitch_mask then
 * reads those levels, and pattern returns the index range for the level and mask.
 */
#include "render/terrain_mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "physics/height_grid.h"
#include "physics/terrain_generator.h"
#include "render/sun.h"

namespace render {
namespace {

using engine::Vec3;
using Rgb = std::array<float, 3>;

constexpr Rgb kGrassLush{0.29f, 0.50f, 0.17f};
constexpr Rgb kGrassDry{0.40f, 0.52f, 0.19f};
constexpr Rgb kDirt{0.50f, 0.41f, 0.29f};
constexpr Rgb kSand{0.68f, 0.62f, 0.46f};
constexpr Rgb kRock{0.49f, 0.47f, 0.44f};
constexpr Rgb kSnow{0.93f, 0.95f, 0.98f};
// Where the ground's colour changes: by the share of the terrain's height range, by slope (one
// minus the normal's height) and by the distance to a road's centre line.
constexpr float kSnowFrom = 0.86f, kSnowFull = 0.95f;
// Rock starts where the normal's height falls to 0.70, a slope of about 46 degrees, and is full at
// 0.52, about 59 degrees.
constexpr float kRockFrom = 0.30f, kRockFull = 0.48f;
constexpr float kDropFull = 4.7f, kDropNone = 6.3f;
constexpr float kShoreHeight = 1.6f;  // above the water, the shore is sand
constexpr std::uint32_t kPatchSeed = 0x51ab1eu;

float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Rgb mix(const Rgb& a, const Rgb& b, float t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// An input vector may be empty or short: samples beyond its end take the fallback, which stands
// for no road near, no shoulder or no shade.
float sample(const std::vector<float>& v, std::size_t i, float fallback) {
  return i < v.size() ? v[i] : fallback;
}

// The colour and material weights of the ground at one sample, lit by the sun.
TerrainVertex shade_sample(const physics::HeightGrid& g, int i, int j, float lo, float span,
                           const GroundInputs& in) {
  const std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(g.samples_x()) +
                        static_cast<std::size_t>(i);
  const float x = g.origin_x() + static_cast<float>(i) * g.cell();
  const float z = g.origin_z() + static_cast<float>(j) * g.cell();
  float y = g.at(i, j);
  const float e = g.cell();
  // Height differences across two cells give the slope, and 2 * e is that same span, so level
  // ground yields (0, 1, 0). They read the grid and not the lowered y, so the light ignores the
  // drop under roads.
  const float dx = g.height(x + e, z) - g.height(x - e, z),
              dz = g.height(x, z + e) - g.height(x, z - e);
  const Vec3 n = normalize({-dx, 2 * e, -dz});
  const float t = (y - lo) / span, steep = 1.0f - n.y;
  const float road_d = sample(in.road_distance, k, 1e9f);
  const float patch = physics::terrain_noise(kPatchSeed, x / 40.0f, z / 40.0f);

  float snow = smooth(kSnowFrom, kSnowFull, t + 0.04f * patch);
  float rock = smooth(kRockFrom, kRockFull, steep + 0.05f * patch);
  float dirt = std::max(0.85f * sample(in.shoulder, k, 0.0f), smooth(0.35f, 0.65f, patch) * 0.45f);
  bool shore = false;
  if (in.water_level && y < *in.water_level + kShoreHeight) {
    dirt = 1;
    shore = true;
  }
  // Snow is first cut back by steep rock, then rock and dirt by what lies over them, so the order
  // matters. With snow 0.8, rock 0.5 and dirt 0.5, snow becomes 0.8 * 0.65 = 0.52, rock 0.5 * 0.48
  // = 0.24, dirt 0.5 * 0.76 * 0.48 = 0.18, and grass gets the last 0.06.
  snow *= 1.0f - 0.7f * rock;
  rock *= 1.0f - snow;
  dirt *= (1.0f - rock) * (1.0f - snow);
  const float grass = std::max(0.0f, 1.0f - snow - rock - dirt);

  const Rgb grass_c =
      mix(kGrassLush, kGrassDry,
          smooth(-0.3f, 0.6f, physics::terrain_noise(kPatchSeed + 1, x / 90.0f, z / 90.0f)));
  const Rgb dirt_c = shore ? kSand : kDirt;
  Rgb c{0, 0, 0};
  for (int ch = 0; ch < 3; ++ch)
    c[static_cast<std::size_t>(ch)] = grass * grass_c[static_cast<std::size_t>(ch)] +
                                      dirt * dirt_c[static_cast<std::size_t>(ch)] +
                                      rock * kRock[static_cast<std::size_t>(ch)] +
                                      snow * kSnow[static_cast<std::size_t>(ch)];
  const float light = sun_light(n) * sample(in.shade, k, 1.0f);

  // Under a road's surface the ground is pressed down out of sight (see kUnderRoadDrop).
  y -= TerrainMesh::kUnderRoadDrop * (1.0f - smooth(kDropFull, kDropNone, road_d));

  TerrainVertex v{};
  v.pos[0] = x;
  v.pos[1] = y;
  v.pos[2] = z;
  v.color = rgba8(c[0] * light, c[1] * light, c[2] * light);
  // The channel order grass, dirt, rock, snow has to match the channels of the texture that the
  // terrain shader weighs with these.
  v.weights = rgba8(grass, dirt, rock, snow);
  return v;
}

// One pattern: the chunk's cells at `step`, stitched on the edges in `stitched`: an edge vertex
// that the coarser neighbour lacks moves onto the vertex before it, and the triangles that
// collapse are left out.
std::vector<std::array<std::array<int, 2>, 3>> build_pattern(int step, unsigned stitched) {
  const int coarse = step * 2;
  // With step 1, a vertex at i = 3 on a stitched south edge moves to 3 / 2 * 2 = 2. The corners
  // stay put only if kChunkCells is a multiple of the doubled step.
  const auto snap = [&](int i, int j) -> std::array<int, 2> {
    if (((stitched & kEdgeSouth) && j == 0) || ((stitched & kEdgeNorth) && j == kChunkCells))
      i = i / coarse * coarse;
    if (((stitched & kEdgeWest) && i == 0) || ((stitched & kEdgeEast) && i == kChunkCells))
      j = j / coarse * coarse;
    return {i, j};
  };
  using Tri = std::array<std::array<int, 2>, 3>;
  const auto area = [](const Tri& t) {
    return (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]) - (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]);
  };
  // Snapping can fold a triangle flat with three distinct corners; the middle one then lies on
  // an edge of its neighbour (a T-junction that leaks pixels). The cell's other diagonal has none.
  const auto folds = [&](const std::array<Tri, 2>& tris) {
    for (const Tri& t : tris)
      if (area(t) == 0 && t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) return true;
    return false;
  };
  std::vector<Tri> out;
  for (int j = 0; j < kChunkCells; j += step)
    for (int i = 0; i < kChunkCells; i += step) {
      const int i2 = i + step, j2 = j + step;
      // A fold arises in the north-east corner cell when both its edges are stitched. With step 1
      // and K cells a side, the first triangle becomes (K-1, K-1), (K-2, K), (K, K-2), three
      // points on one line, so the other diagonal is used. Both splits wind the same way.
      std::array<Tri, 2> tris{
          {{snap(i, j), snap(i, j2), snap(i2, j)}, {snap(i2, j), snap(i, j2), snap(i2, j2)}}};
      if (folds(tris))
        tris = {{{snap(i, j), snap(i, j2), snap(i2, j2)}, {snap(i, j), snap(i2, j2), snap(i2, j)}}};
      // What collapsed to a point or a line covers nothing and is left out.
      for (const Tri& t : tris)
        if (area(t) != 0) out.push_back(t);
    }
  return out;
}

}  // namespace

std::vector<std::array<std::array<int, 2>, 3>> pattern_triangles(int lod, unsigned stitched) {
  assert(lod >= 0 && lod < kLodCount && "a level of detail of the table");
  // The coarsest level has no coarser neighbour to meet, so its mask is dropped. The clamp keeps
  // the index inside the table where assert is compiled out.
  return build_pattern(kLodSteps[static_cast<std::size_t>(std::clamp(lod, 0, kLodCount - 1))],
                       lod + 1 < kLodCount ? stitched : 0u);
}

TerrainMesh TerrainMesh::build(const physics::HeightGrid& g, const GroundInputs& in) {
  TerrainMesh m;
  const int nx = g.samples_x(), nz = g.samples_z();
  // At least 1, so a flat grid does not divide by zero in shade_sample.
  const float lo = g.min_height(), span = std::max(g.max_height() - lo, 1.0f);
  // Chunks share their border samples: both sides copy the same shaded vertex, so light and colour
  // match across the border.
  std::vector<TerrainVertex> shaded(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz));
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i)
      shaded[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
             static_cast<std::size_t>(i)] = shade_sample(g, i, j, lo, span, in);

  m.chunks_x_ = std::max(1, (nx - 1 + kChunkCells - 1) / kChunkCells);
  m.chunks_z_ = std::max(1, (nz - 1 + kChunkCells - 1) / kChunkCells);
  m.vertices_.reserve(
      static_cast<std::size_t>(m.chunks_x_ * m.chunks_z_ * kChunkSide * kChunkSide));
  for (int cz = 0; cz < m.chunks_z_; ++cz)
    for (int cx = 0; cx < m.chunks_x_; ++cx) {
      TerrainChunk c;
      c.cx = cx;
      c.cz = cz;
      c.base_vertex = static_cast<int>(m.vertices_.size());
      c.lo = {1e30f, 1e30f, 1e30f};
      c.hi = {-1e30f, -1e30f, -1e30f};
      // A chunk past the grid's far edge repeats the edge's samples: its extra triangles have no
      // area and cost little.
      for (int j = 0; j < kChunkSide; ++j)
        for (int i = 0; i < kChunkSide; ++i) {
          const int gi = std::min(cx * kChunkCells + i, nx - 1),
                    gj = std::min(cz * kChunkCells + j, nz - 1);
          const TerrainVertex& v =
              shaded[static_cast<std::size_t>(gj) * static_cast<std::size_t>(nx) +
                     static_cast<std::size_t>(gi)];
          m.vertices_.push_back(v);
          c.lo = {std::min(c.lo.x, v.pos[0]), std::min(c.lo.y, v.pos[1]),
                  std::min(c.lo.z, v.pos[2])};
          c.hi = {std::max(c.hi.x, v.pos[0]), std::max(c.hi.y, v.pos[1]),
                  std::max(c.hi.z, v.pos[2])};
        }
      m.chunks_.push_back(c);
    }

  for (int lod = 0; lod < kLodCount; ++lod)
    for (unsigned mask = 0; mask < 16; ++mask) {
      // Sixteen masks per level in mask order, the layout pattern relies on. The indices count
      // from the chunk's own first vertex, and they fit 16 bits only while kChunkSide squared is
      // at most 65536.
      IndexRange& r = m.patterns_[static_cast<std::size_t>(lod * 16) + mask];
      r.first = static_cast<int>(m.indices_.size());
      for (const auto& t : pattern_triangles(lod, mask))
        for (const auto& p : t)
          m.indices_.push_back(static_cast<std::uint16_t>(p[1] * kChunkSide + p[0]));
      r.count = static_cast<int>(m.indices_.size()) - r.first;
    }
  return m;
}

IndexRange TerrainMesh::pattern(int lod, unsigned stitched) const {
  lod = std::clamp(lod, 0, kLodCount - 1);
  return patterns_[static_cast<std::size_t>(lod * 16) + (stitched & 15u)];
}

std::vector<int> pick_lods(const TerrainMesh& mesh, const Vec3& eye,
                           const std::array<float, kLodCount - 1>& distances) {
  const auto& chunks = mesh.chunks();
  std::vector<int> lods(chunks.size(), 0);
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    const TerrainChunk& c = chunks[k];
    // Distance to the chunk's box along each axis: outside, one of the two differences is
    // positive; inside, neither is and the zero wins.
    const float dx = std::max({c.lo.x - eye.x, 0.0f, eye.x - c.hi.x});
    const float dy = std::max({c.lo.y - eye.y, 0.0f, eye.y - c.hi.y});
    const float dz = std::max({c.lo.z - eye.z, 0.0f, eye.z - c.hi.z});
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The distances must rise: the walk stops at the first one beyond d, and d equal to a distance
    // already takes the coarser level.
    int lod = 0;
    while (lod < kLodCount - 1 && d >= distances[static_cast<std::size_t>(lod)]) ++lod;
    lods[k] = lod;
  }
  // Levels only ever go down here, so this settles.
  const int w = mesh.chunks_x(), h = mesh.chunks_z();
  // Neighbours end up at most one level apart, which stitching needs, as it only matches an edge
  // of twice the step. A row of 0, 3, 3, 3 becomes 0, 1, 2, 3 in one sweep, and the next finds
  // nothing to change.
  for (bool changed = true; changed;) {
    changed = false;
    for (int z = 0; z < h; ++z)
      for (int x = 0; x < w; ++x) {
        int& l = lods[static_cast<std::size_t>(z * w + x)];
        const int nb[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
        for (const auto& p : nb) {
          if (p[0] < 0 || p[1] < 0 || p[0] >= w || p[1] >= h) continue;
          const int other = lods[static_cast<std::size_t>(p[1] * w + p[0])];
          if (l > other + 1) {
            l = other + 1;
            changed = true;
          }
        }
      }
  }
  return lods;
}

// Only the finer side of a border is stitched, so the coarser chunk gets no bit for it, and the
// map's outer edge gets none either. `lods` must be the settled list, one level per chunk.
unsigned stitch_mask(const TerrainMesh& mesh, const std::vector<int>& lods, int index) {
  const int w = mesh.chunks_x(), h = mesh.chunks_z();
  const int x = index % w, z = index / w, l = lods[static_cast<std::size_t>(index)];
  const auto coarser = [&](int ox, int oz) {
    return ox >= 0 && oz >= 0 && ox < w && oz < h &&
           lods[static_cast<std::size_t>(oz * w + ox)] > l;
  };
  unsigned m = 0;
  if (coarser(x - 1, z)) m |= kEdgeWest;
  if (coarser(x + 1, z)) m |= kEdgeEast;
  if (coarser(x, z - 1)) m |= kEdgeSouth;
  if (coarser(x, z + 1)) m |= kEdgeNorth;
  return m;
}

}  // namespace render
