/*
 * Builds the road surface as strips of quads laid on the terrain, and answers how far the ground
 * is from a road. map_road_lines prepares the centre lines; RoadMesh::build takes them in order,
 * drops the stretches that run along an earlier road, and hands each remaining run to lay(). That
 * adds a left and a right vertex per sample, then cuts the run into pieces with their own index
 * ranges and bounds. The order of the lines matters: the first to cover a stretch owns it, and a
 * line's index is its priority.
 */
#include "render/road_mesh.h"

#include <algorithm>
#include <cmath>

#include "physics/height_grid.h"
#include "render/sun.h"
#include "vehicle/courses.h"

namespace render {
namespace {

using engine::Vec3;

// A sample of a later road this close to an earlier road, running the same way, is on it.
constexpr float kSharedWithin = 0.75f;
// Cosine of the largest angle between two roads that still counts as running together, about 26
// degrees. Roads that cross more sharply are each laid in full.
constexpr float kSharedAlign = 0.9f;
constexpr int kPieceSegments = 24;
// Least distance in metres between neighbouring samples taken from a course's line.
constexpr float kMinSpacing = 0.5f;

// Central differences over one cell to either side, with 2 * e as the matching run; level ground
// gives (0, 1, 0).
Vec3 ground_normal(const physics::HeightGrid& g, float x, float z) {
  const float e = g.cell();
  return normalize(
      {g.height(x - e, z) - g.height(x + e, z), 2 * e, g.height(x, z - e) - g.height(x, z + e)});
}

Vec3 flat_dir(const Vec3& a, const Vec3& b) {
  return normalize({b.x - a.x, 0, b.z - a.z});
}

// Whether sample `i` of `line` lies on one of `earlier`, running along it.
bool on_earlier(const std::vector<Vec3>& line, std::size_t i,
                const std::vector<std::vector<Vec3>>& earlier) {
  const Vec3& p = line[i];
  // Direction from the sample before to the one after; at either end of the line the sample itself
  // stands in for the missing neighbour.
  const Vec3 dir = flat_dir(line[i == 0 ? 0 : i - 1], line[std::min(i + 1, line.size() - 1)]);
  for (const auto& other : earlier)
    for (std::size_t k = 0; k + 1 < other.size(); ++k) {
      const Vec3 &a = other[k], &b = other[k + 1];
      // A cheap box test that spares most segments the exact distance and direction below.
      if (p.x < std::min(a.x, b.x) - kSharedWithin || p.x > std::max(a.x, b.x) + kSharedWithin ||
          p.z < std::min(a.z, b.z) - kSharedWithin || p.z > std::max(a.z, b.z) + kSharedWithin)
        continue;
      // The absolute value lets a road driven the opposite way count as the same road.
      if (segment_distance_xz(p.x, p.z, a, b) < kSharedWithin &&
          std::fabs(dot(dir, flat_dir(a, b))) > kSharedAlign)
        return true;
    }
  return false;
}

// Height and light are taken at the vertex itself, not at the centre line, so the strip tilts with
// the ground across its width. The sunlight is baked into the colour as a grey.
RoadVertex road_vertex(const physics::HeightGrid& g, float x, float z, float u, float v,
                       float lift) {
  RoadVertex out{};
  out.pos[0] = x;
  out.pos[1] = g.height(x, z) + lift;
  out.pos[2] = z;
  out.uv[0] = u;
  out.uv[1] = v;
  const float k = sun_light(ground_normal(g, x, z));
  out.color = rgba8(k, k, k);
  return out;
}

// Whether another road's strip may overlap this one's at `p`.
bool near_other(const Vec3& p, const std::vector<std::vector<Vec3>>& lines, std::size_t self) {
  // Two strips side by side touch when their centre lines are two half widths apart; the extra
  // metre is a margin.
  const float reach = 2 * kRoadStripHalf + 1.0f;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k == self) continue;
    const auto& other = lines[k];
    for (std::size_t i = 0; i + 1 < other.size(); ++i) {
      const Vec3 &a = other[i], &b = other[i + 1];
      if (p.x < std::min(a.x, b.x) - reach || p.x > std::max(a.x, b.x) + reach ||
          p.z < std::min(a.z, b.z) - reach || p.z > std::max(a.z, b.z) + reach)
        continue;
      if (segment_distance_xz(p.x, p.z, a, b) < reach) return true;
    }
  }
  return false;
}

// Quads between pairs of vertices from `base` (left, right per sample), samples [s, e) of a strip
// starting at sample `first`, every `step`-th.
IndexRange strip(RoadMesh& m, std::uint32_t base, std::size_t first, std::size_t s, std::size_t e,
                 std::size_t step) {
  IndexRange r;
  r.first = static_cast<int>(m.indices.size());
  for (std::size_t i = s; i < e; i += step) {
    // The last step is cut short at `e`, so every level of detail ends on the piece's own last
    // sample and meets the next piece. Over 24 segments a step of 1 gives 144 indices and a step
    // of 2 gives 72.
    const std::size_t j = std::min(i + step, e);
    // Vertices are counted from the strip's first sample: with base 100 and first 10, sample 12
    // has its left vertex at 104 and its right at 105.
    const auto l0 = base + static_cast<std::uint32_t>(2 * (i - first)), r0 = l0 + 1;
    const auto l1 = base + static_cast<std::uint32_t>(2 * (j - first)), r1 = l1 + 1;
    // Left to right across, then forward: up out of the ground.
    for (std::uint32_t k : {l0, l1, r0, r0, l1, r1}) m.indices.push_back(k);
  }
  r.count = static_cast<int>(m.indices.size()) - r.first;
  return r;
}

// Lays samples [first, last] of line `self` as one strip, cut into pieces for culling.
void lay(RoadMesh& m, const physics::HeightGrid& g, const std::vector<std::vector<Vec3>>& lines,
         std::size_t self, std::size_t first, std::size_t last, const std::vector<float>& arc,
         int priority) {
  const std::vector<Vec3>& line = lines[self];
  const float lift = kRoadLift;
  // Has to be read before the loop adds vertices, as it is the index of the run's first one.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (std::size_t i = first; i <= last; ++i) {
    const Vec3 dir = flat_dir(line[i == 0 ? 0 : i - 1], line[std::min(i + 1, line.size() - 1)]);
    const Vec3 right{dir.z, 0, -dir.x};  // x lies right of z
    // The arc length is that of the whole line, not of this run, so the texture keeps its place
    // along the road when a shared stretch interrupts it.
    const float v = arc[i] / kRoadTextureLength;
    const Vec3& p = line[i];
    m.vertices.push_back(
        road_vertex(g, p.x - right.x * kRoadStripHalf, p.z - right.z * kRoadStripHalf, 0, v, lift));
    m.vertices.push_back(
        road_vertex(g, p.x + right.x * kRoadStripHalf, p.z + right.z * kRoadStripHalf, 1, v, lift));
  }
  // Neighbouring pieces share the sample at which they meet, so no gap opens between them. The
  // last piece may be shorter.
  for (std::size_t s = first; s < last; s += kPieceSegments) {
    const std::size_t e = std::min(last, s + kPieceSegments);
    RoadPiece piece;
    piece.priority = priority;
    // Inside-out bounds, so that the first vertex compared sets both corners.
    piece.lo = {1e30f, 1e30f, 1e30f};
    piece.hi = {-1e30f, -1e30f, -1e30f};
    for (int l = 0; l < kRoadLods; ++l)
      piece.lods[static_cast<std::size_t>(l)] = strip(m, base, first, s, e, std::size_t{1} << l);
    bool junction = false;
    for (std::size_t i = s; i <= e && !junction; ++i) junction = near_other(line[i], lines, self);
    if (junction) {
      // The asphalt again, inside the edge lines, over its own pair of vertices per sample.
      const auto inner = static_cast<std::uint32_t>(m.vertices.size());
      // Where the asphalt's edge falls across the strip's texture, which runs from 0 to 1 over the
      // full width. Asphalt half as wide as the strip would give 0.25 and, on the right, 0.75.
      const float u = 0.5f - kAsphaltHalf / (2 * kRoadStripHalf);
      for (std::size_t i = s; i <= e; ++i) {
        const Vec3 dir = flat_dir(line[i == 0 ? 0 : i - 1], line[std::min(i + 1, line.size() - 1)]);
        const Vec3 right{dir.z, 0, -dir.x};
        const float v = arc[i] / kRoadTextureLength;
        const Vec3& p = line[i];
        m.vertices.push_back(
            road_vertex(g, p.x - right.x * kAsphaltHalf, p.z - right.z * kAsphaltHalf, u, v, lift));
        m.vertices.push_back(road_vertex(g, p.x + right.x * kAsphaltHalf,
                                         p.z + right.z * kAsphaltHalf, 1 - u, v, lift));
      }
      // These vertices begin at sample `s`, not at the run's `first`, so `s` is passed as the
      // strip's start too.
      piece.asphalt = strip(m, inner, s, s, e, 1);
    }
    for (std::size_t i = s; i <= e; ++i)
      for (int side = 0; side < 2; ++side) {
        const float* q = m.vertices[base + 2 * (i - first) + static_cast<std::size_t>(side)].pos;
        piece.lo = {std::min(piece.lo.x, q[0]), std::min(piece.lo.y, q[1]),
                    std::min(piece.lo.z, q[2])};
        piece.hi = {std::max(piece.hi.x, q[0]), std::max(piece.hi.y, q[1]),
                    std::max(piece.hi.z, q[2])};
      }
    m.pieces.push_back(piece);
  }
}

}  // namespace

// The nearest point is found by projecting onto the segment and clamping to its ends. Heights are
// ignored, and a segment of zero length is treated as a point.
float segment_distance_xz(float px, float pz, const Vec3& a, const Vec3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  const float t =
      len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (a.x + t * dx), pz - (a.z + t * dz));
}

RoadMesh RoadMesh::build(const physics::HeightGrid& g,
                         const std::vector<std::vector<Vec3>>& lines) {
  RoadMesh m;
  // Counts lines too short to be laid as well, so that every line's index stays a valid priority.
  m.priorities = static_cast<int>(lines.size());
  std::vector<std::vector<Vec3>> earlier;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<Vec3>& line = lines[k];
    if (line.size() < 2) continue;
    std::vector<float> arc(line.size(), 0.0f);
    for (std::size_t i = 1; i < line.size(); ++i)
      arc[i] = arc[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z);
    std::vector<bool> shared(line.size());
    // For the first road `earlier` is empty, so nothing is shared and it is laid whole.
    for (std::size_t i = 0; i < line.size(); ++i) shared[i] = on_earlier(line, i, earlier);
    // Each run of own samples, reaching one sample into the shared road at either end so the two
    // overlap rather than leave a gap.
    for (std::size_t i = 0; i < line.size();) {
      if (shared[i]) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j + 1 < line.size() && !shared[j + 1]) ++j;
      // With samples 2 and 3 of five its own, the run laid is 1 to 4. At the ends of the line
      // there is no further sample to take.
      const std::size_t first = i > 0 ? i - 1 : i, last = std::min(j + 1, line.size() - 1);
      if (last > first) lay(m, g, lines, k, first, last, arc, static_cast<int>(k));
      i = j + 1;
    }
    // The whole line is added, shared stretches included, and only after its own samples were
    // tested, or it would match itself.
    earlier.push_back(line);
  }
  return m;
}

std::vector<std::vector<Vec3>> map_road_lines(const physics::HeightGrid& g) {
  std::vector<std::vector<Vec3>> lines;
  const bool is_map = std::fabs(g.size_x() - vehicle::kMapSize) < 1e-3f &&
                      std::fabs(g.size_z() - vehicle::kMapSize) < 1e-3f;
  if (!is_map) return lines;
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    std::vector<Vec3> line;
    // A sample a few centimetres from the one before it (where a line ends) would make a sliver
    // of strip that faces any way; it is left out.
    for (const Vec3& p : vehicle::road_centre_line(level))
      if (line.empty() || std::hypot(p.x - line.back().x, p.z - line.back().z) > kMinSpacing)
        line.push_back(p);
    // The road begins behind the start, under the truck waiting there, and runs on a little past
    // the finish.
    if (line.size() >= 2) {
      // Points every 2 m from `from`, heading away from `towards`; a length of 6 gives 2, 4 and 6.
      // They keep the height of `from`, which does no harm to the mesh, as road_vertex reads the
      // ground's height.
      const auto extend = [](const Vec3& from, const Vec3& towards, float length) {
        const Vec3 d = normalize({from.x - towards.x, 0, from.z - towards.z});
        std::vector<Vec3> out;
        for (float s = 2.0f; s <= length + 1e-3f; s += 2.0f) out.push_back(from + d * s);
        return out;
      };
      std::vector<Vec3> before = extend(line[0], line[1], kRoadLeadIn);
      const std::vector<Vec3> after =
          extend(line[line.size() - 1], line[line.size() - 2], kRoadRunOut);
      // The lead-in is made outwards from the start, so it is turned round to run towards it.
      std::reverse(before.begin(), before.end());
      before.insert(before.end(), line.begin(), line.end());
      before.insert(before.end(), after.begin(), after.end());
      line = std::move(before);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Starts every sample at `reach` and lowers it near each segment, so the result is the distance to
// the nearest road, capped at `reach`.
std::vector<float> road_distance(const physics::HeightGrid& g,
                                 const std::vector<std::vector<Vec3>>& lines, float reach) {
  const int nx = g.samples_x(), nz = g.samples_z();
  std::vector<float> d(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), reach);
  for (const auto& line : lines)
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      const Vec3 &a = line[k], &b = line[k + 1];
      const auto index = [&](float v, float origin) {
        return static_cast<int>(std::floor((v - origin) / g.cell()));
      };
      const int i0 = std::max(0, index(std::min(a.x, b.x) - reach, g.origin_x()));
      // index() rounds down, so one more sample is taken on the high side. A segment from 10 to 12
      // with a reach of 5, on 1 m cells from origin 0, visits 5 to 18.
      const int i1 = std::min(nx - 1, index(std::max(a.x, b.x) + reach, g.origin_x()) + 1);
      const int j0 = std::max(0, index(std::min(a.z, b.z) - reach, g.origin_z()));
      const int j1 = std::min(nz - 1, index(std::max(a.z, b.z) + reach, g.origin_z()) + 1);
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
          const float x = g.origin_x() + static_cast<float>(i) * g.cell();
          const float z = g.origin_z() + static_cast<float>(j) * g.cell();
          float& v = d[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                       static_cast<std::size_t>(i)];
          v = std::min(v, segment_distance_xz(x, z, a, b));
        }
    }
  return d;
}

}  // namespace render
