/*
 * Turns a height grid and the roads' centre lines into a list of placed props, and builds the
 * shade they cast and their meshes. For one call place_props makes a Placer, whose passes propose
 * spots for trees, then rocks, then fences and signs; a spot that clear() accepts goes into `out`
 * through add(). Random choices come from a Dice keyed by the seed and a cell or fence block, so a
 * change in one cell leaves the others as they were. prop_shade works on the finished list. The
 * tables of clearance, footprint and height have to agree with the sizes in prop_mesh.
 */
#include "render/props.h"

#include <algorithm>
#include <cmath>

#include "physics/height_grid.h"
#include "physics/terrain_generator.h"
#include "render/mat4.h"
#include "render/road_mesh.h"

namespace render {
namespace {

using engine::Vec3;

// Side of a square cell in metres. A cell gets one try at a tree, so a smaller cell gives a denser
// forest, and also a different one, since the dice are keyed by cell.
constexpr float kTreeCell = 7.0f;
constexpr float kRockCell = 11.0f;
// Must exceed the fence's clearance plus footprint, 6.8 + 0.15 = 6.95, or clear() would refuse
// each section because of its own road. The same goes for kSignOffset: 6.9 against 5.8 + 0.5 =
// 6.3.
constexpr float kFenceOffset = 8.5f;
constexpr float kFenceLength = 4.0f;
constexpr float kFenceBlock = 60.0f;
constexpr float kSignOffset = 6.9f;
constexpr float kSignSpacing = 22.0f;
constexpr float kSignBend = 1.0f / 45.0f;  // curvature from which a bend gets signs

// A small counter-based generator: the same seed and key give the same numbers on any platform.
class Dice {
 public:
  // Multiplying the two keys by different odd constants spreads neighbouring cells far apart in
  // the state and keeps (a, b) from giving the same stream as (b, a).
  Dice(std::uint32_t seed, std::uint32_t a, std::uint32_t b)
      : s_(seed ^ (a * 0x9e3779b1u) ^ (b * 0x85ebca77u)) {}
  // Each call moves the state on, so the order of draws is part of the result: a draw added or
  // moved changes what follows it in that cell.
  float next() {
    s_ += 0x6d2b79f5u;
    std::uint32_t z = s_;
    z = (z ^ (z >> 15)) * (z | 1u);
    z ^= z + (z ^ (z >> 7)) * (z | 61u);
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so dividing by 2^24 gives a
    // value from 0 up to but not including 1.
    return static_cast<float>((z ^ (z >> 14)) >> 8) / 16777216.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint32_t s_;
};

// Eases from 0 at `a` to 1 at `b`, flat at both ends. Needs a < b, since it divides by the
// difference. smooth(0.28, 0.40, 0.34) is halfway and gives 0.5.
float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The roads' segments in square buckets, for exact distances near a point.
class SegmentIndex {
 public:
  // Enters each segment in every bucket its bounding box touches, which may be more than it
  // crosses but misses none. A segment can thus turn up several times in a search; that costs time
  // but does not change a minimum.
  SegmentIndex(const std::vector<std::vector<Vec3>>& lines, float size, float bucket)
      : bucket_(bucket) {
    side_ = std::max(1, static_cast<int>(std::ceil(size / bucket)));
    cells_.resize(static_cast<std::size_t>(side_ * side_));
    for (const auto& line : lines)
      for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const auto id = static_cast<int>(segs_.size());
        segs_.push_back({line[k], line[k + 1]});
        const Vec3 &a = line[k], &b = line[k + 1];
        for (int j = cell(std::min(a.z, b.z)); j <= cell(std::max(a.z, b.z)); ++j)
          for (int i = cell(std::min(a.x, b.x)); i <= cell(std::max(a.x, b.x)); ++i)
            cells_[static_cast<std::size_t>(j * side_ + i)].push_back(id);
      }
  }
  // Distance to the nearest segment, or `cap` when none is nearer than that.
  float distance(float x, float z, float cap) const {
    // Starting from `cap` makes it both the answer for open ground and the limit of the search.
    // With 16 m buckets a cap of 10.7 gives a reach of 1, so at most 3 by 3 buckets are read.
    float best = cap;
    const int reach = static_cast<int>(std::ceil(cap / bucket_));
    const int ci = cell(x), cj = cell(z);
    for (int j = std::max(0, cj - reach); j <= std::min(side_ - 1, cj + reach); ++j)
      for (int i = std::max(0, ci - reach); i <= std::min(side_ - 1, ci + reach); ++i)
        for (int id : cells_[static_cast<std::size_t>(j * side_ + i)]) {
          const auto& s = segs_[static_cast<std::size_t>(id)];
          best = std::min(best, segment_distance_xz(x, z, s[0], s[1]));
        }
    return best;
  }

 private:
  // Buckets count from coordinate 0, and positions beyond either edge fall into the edge bucket.
  // Segments and queries are clamped alike, which cannot move them further apart in buckets, so
  // nothing within the reach is lost.
  int cell(float v) const {
    return std::clamp(static_cast<int>(std::floor(v / bucket_)), 0, side_ - 1);
  }
  float bucket_;
  int side_ = 1;
  std::vector<std::array<Vec3, 2>> segs_;
  std::vector<std::vector<int>> cells_;
};

// The working state of one place_props call. It refers to the caller's grid and lines without
// owning them. Members are initialised in the order declared here, so `g` has to stay above
// `roads`, `lo` and `span`, which are computed from it.
struct Placer {
  const PropInputs& in;
  const physics::HeightGrid& g;
  SegmentIndex roads;
  std::vector<Vec3> ends;  // starts and finishes
  float lo, span;
  std::vector<Prop> out;

  explicit Placer(const PropInputs& inputs)
      : in(inputs),
        g(*inputs.grid),
        roads(*inputs.lines, std::max(g.size_x(), g.size_z()) + g.origin_x(), 16.0f),
        lo(g.min_height()),
        span(std::max(g.max_height() - g.min_height(), 1.0f)) {
    // Both ends of each line are kept, as clear() holds props away from them by a wider circle
    // than from the rest of the road. Empty lines have no front or back to take.
    for (const auto& line : *in.lines)
      if (!line.empty()) {
        ends.push_back(line.front());
        ends.push_back(line.back());
      }
  }

  // Takes the ground's normal from the heights one cell to either side and returns 1 minus its
  // upward part: 0 on level ground, about 0.29 on a 45 degree slope, towards 1 on a cliff.
  float steepness(float x, float z) const {
    const float e = g.cell();
    const float dx = g.height(x + e, z) - g.height(x - e, z),
                dz = g.height(x, z + e) - g.height(x, z - e);
    return 1.0f - normalize({-dx, 2 * e, -dz}).y;
  }

  // Whether a prop of `kind` with footprint `radius` may stand at (x, z).
  bool clear(PropKind kind, float x, float z, float radius) const {
    // The grid test comes first so that spots off the map are dropped before their height is asked
    // for.
    if (!g.contains(x, z)) return false;
    const float need = road_clearance(kind) + radius;
    // The cap lies a little above `need`, so a road found too near returns less than `need` while
    // open ground returns the cap and passes.
    if (roads.distance(x, z, need + 0.01f) < need) return false;
    for (const Vec3& e : ends)
      if (std::hypot(x - e.x, z - e.z) < kCourseEndClearance + radius) return false;
    const float y = g.height(x, z);
    // Rocks may stand in up to 0.4 m of water; everything else needs ground at least 0.6 m above
    // the level. Without a water level the test is skipped.
    const bool dry_only = kind != PropKind::kRock;
    if (in.water_level && y < *in.water_level + (dry_only ? 0.6f : -0.4f)) return false;
    return true;
  }

  // The foot is sunk 8 cm so that the downhill side of a prop on sloping ground does not hang in
  // the air.
  void add(PropKind kind, float x, float z, float yaw, float scale, Rgba8 tint) {
    out.push_back({{x, g.height(x, z) - 0.08f, z}, yaw, scale, tint, kind});
  }

  void scatter_trees() {
    const int nx = static_cast<int>(g.size_x() / kTreeCell),
              nz = static_cast<int>(g.size_z() / kTreeCell);
    for (int j = 0; j < nz; ++j)
      for (int i = 0; i < nx; ++i) {
        // The offset on the second key keeps the trees' dice apart from the rocks', which use
        // 0x20000 for the same cell numbers.
        Dice d(in.seed, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j) + 0x10000u);
        // Staying within 0.15 to 0.85 of the cell breaks up the rows yet keeps trees of adjoining
        // columns at least 0.3 * 7 = 2.1 m apart in x, and likewise for rows in z.
        const float x = g.origin_x() + (static_cast<float>(i) + d.range(0.15f, 0.85f)) * kTreeCell;
        const float z = g.origin_z() + (static_cast<float>(j) + d.range(0.15f, 0.85f)) * kTreeCell;
        const float t = (g.height(x, z) - lo) / span, steep = steepness(x, z);
        const float forest = physics::terrain_noise(in.seed + 17u, x / 70.0f, z / 70.0f);
        // The chance of a tree runs from 0.04 in open country to 0.79 in deep forest; a noise
        // value of 0.2 is halfway and gives 0.415. The two factors below then thin trees out on
        // steep slopes and in the top 30% of the height range, down to none.
        float p = 0.04f + 0.75f * smooth(-0.05f, 0.45f, forest);
        p *= 1.0f - smooth(0.28f, 0.40f, steep);
        p *= 1.0f - smooth(0.70f, 0.80f, t);
        if (d.next() >= p) continue;
        // Pines take the higher ground, from 42% of the height range where the noise is 0. The
        // noise shifts that line from place to place so the two kinds mingle instead of meeting at
        // one contour.
        const bool pine =
            t + 0.25f * physics::terrain_noise(in.seed + 23u, x / 50.0f, z / 50.0f) > 0.42f;
        const PropKind kind = pine ? PropKind::kPine : PropKind::kBroadleaf;
        const float scale = d.range(0.75f, 1.3f);
        // The scale is drawn before this test because it sets the footprint: a pine at 1.3 needs
        // 8.5 + 1.7 * 1.3 = 10.71 m to the nearest centre line.
        if (!clear(kind, x, z, footprint(kind) * scale)) continue;
        const float shade = d.range(0.82f, 1.12f);
        const Rgba8 tint = pine ? rgba8(0.17f * shade, 0.36f * shade, 0.19f * shade)
                                : rgba8(0.30f * shade, 0.50f * shade, 0.16f * shade);
        add(kind, x, z, d.range(0, 360), scale, tint);
      }
  }

  void scatter_rocks() {
    const int nx = static_cast<int>(g.size_x() / kRockCell),
              nz = static_cast<int>(g.size_z() / kRockCell);
    for (int j = 0; j < nz; ++j)
      for (int i = 0; i < nx; ++i) {
        Dice d(in.seed, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j) + 0x20000u);
        const float x = g.origin_x() + (static_cast<float>(i) + d.range(0.1f, 0.9f)) * kRockCell;
        const float z = g.origin_z() + (static_cast<float>(j) + d.range(0.1f, 0.9f)) * kRockCell;
        // Rocks gather on slopes: the chance is 0.05 on gentle ground and 0.45 from a steepness of
        // 0.30, with 0.25 halfway at 0.21.
        const float p = 0.05f + 0.4f * smooth(0.12f, 0.30f, steepness(x, z));
        if (d.next() >= p) continue;
        const float scale = d.range(0.5f, 1.5f);
        if (!clear(PropKind::kRock, x, z, footprint(PropKind::kRock) * scale)) continue;
        const float k = d.range(0.8f, 1.1f);
        add(PropKind::kRock, x, z, d.range(0, 360), scale, rgba8(0.56f * k, 0.53f * k, 0.49f * k));
      }
  }

  static Vec3 flat_dir(const Vec3& a, const Vec3& b) {
    return normalize({b.x - a.x, 0, b.z - a.z});
  }

  // Point at arc length `s` of `line` and its direction; `arc` holds each sample's arc length.
  static void at_arc(const std::vector<Vec3>& line, const std::vector<float>& arc, float s, Vec3& p,
                     Vec3& dir) {
    // Finds the first sample beyond `s`, and so the segment holding it. With arcs 0, 5, 10 and s =
    // 7, k is 2 and f is 0.4. The clamps turn an `s` off either end into that end's point. The
    // line needs at least two samples.
    const auto it = std::upper_bound(arc.begin(), arc.end(), s);
    const std::size_t k =
        std::clamp<std::size_t>(static_cast<std::size_t>(it - arc.begin()), 1, line.size() - 1);
    // The floor on the segment's length avoids dividing by zero where two samples coincide.
    const float span_s = std::max(arc[k] - arc[k - 1], 1e-4f),
                f = std::clamp((s - arc[k - 1]) / span_s, 0.0f, 1.0f);
    p = line[k - 1] + (line[k] - line[k - 1]) * f;
    dir = flat_dir(line[k - 1], line[k]);
  }

  void line_props() {
    // Both lists span all the lines, so a stretch of road shared by several courses does not get
    // its fences and signs twice. clear() does not compare props with one another, which is why
    // near_any is needed.
    std::vector<Vec3> fences, signs;
    const auto near_any = [](const std::vector<Vec3>& placed, const Vec3& p, float r) {
      return std::any_of(placed.begin(), placed.end(),
                         [&](const Vec3& q) { return std::hypot(p.x - q.x, p.z - q.z) < r; });
    };
    for (std::size_t k = 0; k < in.lines->size(); ++k) {
      const auto& line = (*in.lines)[k];
      if (line.size() < 3) continue;
      std::vector<float> arc(line.size(), 0.0f);
      for (std::size_t i = 1; i < line.size(); ++i)
        arc[i] = arc[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z);
      const float length = arc.back();
      // Fences: some stretches of pasture beside the road.
      for (float s = kCourseEndClearance; s + kFenceLength < length - kCourseEndClearance;
           s += kFenceLength) {
        // Keyed by the road and the 60 m block, not by the section, so all sections in a block
        // draw the same `pick` and form one unbroken run: s = 58 is in block 0, s = 62 in block 1.
        Dice block(in.seed, static_cast<std::uint32_t>(k) + 0x30000u,
                   static_cast<std::uint32_t>(s / kFenceBlock));
        const float pick = block.next();
        // About 42% of the blocks get a fence, half of those on the left of the road and half on
        // the right.
        if (pick > 0.42f) continue;
        const float side = pick < 0.21f ? -1.0f : 1.0f;
        Vec3 p, dir;
        at_arc(line, arc, s + kFenceLength / 2, p, dir);
        const Vec3 right{dir.z, 0, -dir.x};
        const Vec3 mid = p + right * (side * kFenceOffset);
        const Vec3 a = mid - dir * (kFenceLength / 2), b = mid + dir * (kFenceLength / 2);
        if (!clear(PropKind::kFence, a.x, a.z, footprint(PropKind::kFence)) ||
            !clear(PropKind::kFence, b.x, b.z, footprint(PropKind::kFence)) ||
            !clear(PropKind::kFence, mid.x, mid.z, footprint(PropKind::kFence)))
          continue;
        // A section's mesh is level and is turned only about y, so on a slope one end would float
        // and the other be buried. Ends more than 0.6 m apart in height over the 4 m are refused.
        if (std::fabs(g.height(a.x, a.z) - g.height(b.x, b.z)) > 0.6f ||
            steepness(mid.x, mid.z) > 0.2f)
          continue;
        if (near_any(fences, mid, 2.0f)) continue;
        fences.push_back(mid);
        // Measured from +z towards +x, as Prop::yaw is, so a road along +x gives 90. The fence
        // mesh runs along z and so ends up parallel to the road.
        const float yaw = std::atan2(dir.x, dir.z) * engine::kRadToDeg;
        add(PropKind::kFence, mid.x, mid.z, yaw, 1.0f, rgba8(0.58f, 0.43f, 0.28f));
      }
      // Bend signs on the outside of tight bends, facing the oncoming truck.
      for (float s = kCourseEndClearance; s < length - kCourseEndClearance; s += 2.0f) {
        Vec3 p0, d0, p1, d1;
        at_arc(line, arc, s - 4.0f, p0, d0);
        at_arc(line, arc, s + 4.0f, p1, d1);
        // The y part of the cross product of two unit headings, which is the sine of the turn
        // between them. Heading +z and then a little towards +x gives a positive value.
        const float turn = d0.z * d1.x - d0.x * d1.z;  // > 0 bending right (towards +x from +z)
        // The angle turned divided by the 8 m between the two points. The threshold of 1/45 is
        // thus reached at 8/45 rad, about 10 degrees.
        const float curvature = std::asin(std::clamp(turn, -1.0f, 1.0f)) / 8.0f;
        if (std::fabs(curvature) < kSignBend) continue;
        Vec3 p, dir;
        at_arc(line, arc, s, p, dir);
        const Vec3 right{dir.z, 0, -dir.x};
        const float outside = curvature > 0 ? -1.0f : 1.0f;
        const Vec3 at = p + right * (outside * kSignOffset);
        // The road is tried every 2 m, so a long bend offers many spots; this thins them to one
        // sign per 22 m.
        if (near_any(signs, at, kSignSpacing)) continue;
        // Testing as kSignLeft serves both signs, because they share one clearance and one
        // footprint. Should those ever differ, the kind has to be chosen before this.
        if (!clear(PropKind::kSignLeft, at.x, at.z, footprint(PropKind::kSignLeft))) continue;
        signs.push_back(at);
        const float yaw = std::atan2(dir.x, dir.z) * engine::kRadToDeg;
        add(curvature > 0 ? PropKind::kSignRight : PropKind::kSignLeft, at.x, at.z, yaw, 1.0f, {});
      }
    }
  }
};

}  // namespace

// clear() adds the footprint to these, so they are distances to a prop's edge, not its middle.
// Raising the value for fences or signs means checking kFenceOffset and kSignOffset too.
float road_clearance(PropKind kind) {
  switch (kind) {
    case PropKind::kPine:
    case PropKind::kBroadleaf:
      return 8.5f;
    case PropKind::kRock:
      return 7.0f;
    case PropKind::kFence:
      return 6.8f;
    case PropKind::kSignLeft:
    case PropKind::kSignRight:
      return 5.8f;
  }
  return 8.5f;
}

// For trees this is the crown's radius, not the trunk's, so branches keep off the road as well.
// prop_shade sizes the shadow from the same number.
float footprint(PropKind kind) {
  switch (kind) {
    case PropKind::kPine:
      return 1.7f;
    case PropKind::kBroadleaf:
      return 2.0f;
    case PropKind::kRock:
      return 1.0f;
    case PropKind::kFence:
      return 0.15f;
    case PropKind::kSignLeft:
    case PropKind::kSignRight:
      return 0.5f;
  }
  return 1.0f;
}

// Follows the meshes: the pine's upper cone ends at 3.0 + 3.4 = 6.4, and a sign's board at 1.75 +
// 0.32 = 2.07. prop_mesh also passes the trees' heights to set_sway.
float prop_height(PropKind kind) {
  switch (kind) {
    case PropKind::kPine:
      return 6.4f;
    case PropKind::kBroadleaf:
      return 5.4f;
    case PropKind::kRock:
      return 1.2f;
    case PropKind::kFence:
      return 1.3f;
    case PropKind::kSignLeft:
    case PropKind::kSignRight:
      return 2.1f;
  }
  return 1.0f;
}

std::vector<Prop> place_props(const PropInputs& in) {
  // Has to come before the Placer, whose constructor dereferences both pointers.
  if (!in.grid || !in.lines) return {};
  Placer p(in);
  p.scatter_trees();
  p.scatter_rocks();
  p.line_props();
  // A member is not moved out on return by itself; the explicit move saves copying the whole list.
  return std::move(p.out);
}

std::vector<float> prop_shade(const physics::HeightGrid& g, const std::vector<Prop>& props) {
  const int nx = g.samples_x(), nz = g.samples_z();
  std::vector<float> shade(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), 1.0f);
  for (const Prop& p : props) {
    if (p.kind != PropKind::kPine && p.kind != PropKind::kBroadleaf && p.kind != PropKind::kRock)
      continue;
    // The shadow reaches 1.4 times the scaled footprint, so a pine of scale 1 darkens the ground
    // out to 2.38 m. Fences and signs are passed over above.
    const float r = footprint(p.kind) * p.scale * 1.4f;
    const float depth = p.kind == PropKind::kRock ? 0.25f : 0.4f;
    const int i0 = std::max(0, static_cast<int>((p.at.x - r - g.origin_x()) / g.cell()));
    const int i1 = std::min(nx - 1, static_cast<int>((p.at.x + r - g.origin_x()) / g.cell()) + 1);
    const int j0 = std::max(0, static_cast<int>((p.at.z - r - g.origin_z()) / g.cell()));
    const int j1 = std::min(nz - 1, static_cast<int>((p.at.z + r - g.origin_z()) / g.cell()) + 1);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const float x = g.origin_x() + static_cast<float>(i) * g.cell(),
                    z = g.origin_z() + static_cast<float>(j) * g.cell();
        // The shadow falls a little away from the sun (towards +z, -x here).
        const float d = std::hypot(x - (p.at.x - 0.5f), z - (p.at.z + 0.6f)) / r;
        if (d >= 1) continue;
        float& s = shade[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                         static_cast<std::size_t>(i)];
        // Darkest in the middle, fading to nothing at the rim: half way out under a tree the value
        // is 1 - 0.4 * 0.75 = 0.7. Taking the minimum means overlapping crowns go no darker than
        // the darkest one alone, 0.6 at the least.
        s = std::min(s, 1.0f - depth * (1.0f - d * d));
      }
  }
  return shade;
}

MeshData prop_mesh(PropKind kind, bool far) {
  MeshData m;
  const Material bark{rgba8(0.42f, 0.30f, 0.20f), Tile::kBark};
  // Leaves, rock and wood are white and tinted, so the colour seen is the tint stored in each
  // Prop. Bark and metal keep their own colour whatever the instance.
  const Material leaves{rgba8(1, 1, 1), Tile::kLeaves, 0, 0, true};
  const Material rock{rgba8(1, 1, 1), Tile::kRock, 0, 0, true};
  const Material wood{rgba8(1, 1, 1), Tile::kPlanks, 0, 0, true};
  const Material post{rgba8(0.38f, 0.38f, 0.40f), Tile::kMetal};
  const Material back{rgba8(0.55f, 0.56f, 0.58f), Tile::kMetal};
  switch (kind) {
    case PropKind::kPine:
      if (far) {
        // From afar the trunk is too thin to see: the crown reaches down to it.
        m.cone({0, 0.3f, 0}, 1.6f, 6.1f, 5, leaves);
      } else {
        // The trunk needs no caps: it ends at 1.6, inside the lower crown that starts at 1.1, and
        // its foot is in the ground.
        m.prism({0, 0, 0}, 1, 0.0f, 1.6f, 0.2f, 5, bark, bark, false);
        m.cone({0, 1.1f, 0}, 1.75f, 3.3f, 7, leaves);
        m.cone({0, 3.0f, 0}, 1.2f, 3.4f, 6, leaves);
      }
      // Marks the vertices present at this moment, so it has to follow the last shape added.
      m.set_sway(0, 1.0f, prop_height(kind));
      break;
    case PropKind::kBroadleaf:
      if (far) {
        // A rounded crown of a few facets on a thin trunk.
        m.prism({0, 0, 0}, 1, 0.0f, 2.2f, 0.22f, 3, bark, bark, false);
        m.dome({0, 2.0f, 0}, 2.0f, 1.1f, 2.6f, 5, leaves);
      } else {
        m.prism({0, 0, 0}, 1, 0.0f, 2.4f, 0.22f, 5, bark, bark, false);
        m.blob({0, 3.4f, 0}, {2.0f, 1.8f, 2.0f}, leaves, 5);
      }
      m.set_sway(0, 1.5f, prop_height(kind));
      break;
    case PropKind::kRock:
      // The blob reaches below y = 0, which beds the rock in the ground. From afar its faces are
      // left unsplit, 8 triangles in place of 32.
      m.blob({0, 0.25f, 0}, {1.0f, 0.85f, 0.9f}, rock, 7u, !far);
      break;
    case PropKind::kFence: {
      // One post at the segment's start and two rails along it; from afar their tops and the
      // rails' upper and lower faces are too thin to see.
      m.box({0, 0.6f, -kFenceLength / 2}, {0.08f, 0.65f, 0.08f}, wood, far ? 0x33u : 0x37u);
      // The rails span the full 4 m to the next section's post, so their end faces are left out at
      // both distances.
      for (const float y : {0.55f, 1.05f})
        m.box({0, y, 0}, {0.04f, 0.08f, kFenceLength / 2}, wood, far ? 0x03u : 0x0fu);
      break;
    }
    case PropKind::kSignLeft:
    case PropKind::kSignRight: {
      // The post under the board: its top is hidden, and from afar only its front and back show.
      m.box({0, 0.8f, 0.04f}, {0.05f, 0.85f, 0.05f}, post, far ? 0x30u : 0x33u);
      // The board faces -z, towards the truck that comes up to it; the chevrons point into the
      // bend.
      const float hx = 0.45f, hy = 0.32f, y = 1.75f, z = -0.02f;
      // The face at z = -0.02 lies 1 cm in front of the post, whose front is at 0.04 - 0.05 =
      // -0.01; otherwise the post would show through the chevrons.
      const Material face{rgba8(1, 1, 1), Tile::kChevron};
      const bool right = kind == PropKind::kSignRight;
      // Seen from -z the driver's right is +x and u runs towards -x: the tile's arrows point left.
      m.quad({hx, y - hy, z}, {-hx, y - hy, z}, {-hx, y + hy, z}, {hx, y + hy, z}, face, right);
      // The corners run the other way round from the front's, so this quad faces +z. With back
      // faces culled, the board would vanish from behind without it.
      m.quad({-hx, y - hy, z + 0.03f}, {hx, y - hy, z + 0.03f}, {hx, y + hy, z + 0.03f},
             {-hx, y + hy, z + 0.03f}, back);
      break;
    }
  }
  return m;
}

}  // namespace render
