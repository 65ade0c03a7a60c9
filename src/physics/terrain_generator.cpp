#include "physics/terrain_generator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace physics {
namespace {

std::uint32_t lattice_hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x27d4eb2du) ^
                    (static_cast<std::uint32_t>(y) * 0x165667b1u);
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

float lattice_value(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return static_cast<float>(lattice_hash(x, y, seed) & 0xffffu) / 32767.5f - 1.0f;
}

float fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

float value_noise(std::uint32_t seed, float x, float z) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
  const float u = fade(x - fx), v = fade(z - fz);
  const float a = lattice_value(ix, iz, seed), b = lattice_value(ix + 1, iz, seed);
  const float c = lattice_value(ix, iz + 1, seed), d = lattice_value(ix + 1, iz + 1, seed);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float smoothstep01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

struct Segment {
  engine::Vec3 a, b;
  int road;
  float min_x, max_x, min_z, max_z;  // its bounds in the ground plane
};

Segment segment(const engine::Vec3& a, const engine::Vec3& b, int road) {
  return {
      a, b, road, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z), std::max(a.z, b.z)};
}

// A segment whose bounds lie this much farther than the best distance so far cannot come closer:
// it is skipped without its exact distance. The margin is far above float rounding at map scale,
// so a skip never changes which segment wins or its height.
constexpr float kSkipMargin = 0.01f;

bool cannot_beat(const Segment& g, float x, float z, float best) {
  const float dx = std::max({g.min_x - x, 0.0f, x - g.max_x});
  const float dz = std::max({g.min_z - z, 0.0f, z - g.max_z});
  const float bound = best + kSkipMargin;
  return dx * dx + dz * dz > bound * bound;
}

// Segments bucketed on a square grid; each bucket lists the segments that come within `reach`,
// nearest first by how close their bounds come to the bucket's square, or road by road and
// nearest first within each road when `by_road`.
class SegmentBuckets {
 public:
  struct Entry {
    std::size_t seg;
    float bound;  // from the bucket's square to the segment's bounds: no point inside is nearer
    int road;
    std::uint32_t road_end;  // by road: the index past this road's last entry in the bucket
  };

  SegmentBuckets(const std::vector<Segment>& segs, float size, float bucket, float reach,
                 bool by_road = false)
      : segs_(segs),
        bucket_(bucket),
        n_(static_cast<int>(std::ceil(size / bucket)) + 1),
        cells_(static_cast<std::size_t>(n_) * n_) {
    for (std::size_t s = 0; s < segs.size(); ++s) {
      const Segment& g = segs[s];
      const int x0 = clampi((std::min(g.a.x, g.b.x) - reach) / bucket_);
      const int x1 = clampi((std::max(g.a.x, g.b.x) + reach) / bucket_);
      const int z0 = clampi((std::min(g.a.z, g.b.z) - reach) / bucket_);
      const int z1 = clampi((std::max(g.a.z, g.b.z) + reach) / bucket_);
      for (int j = z0; j <= z1; ++j)
        for (int i = x0; i <= x1; ++i) {
          const float lo_x = static_cast<float>(i) * bucket_,
                      lo_z = static_cast<float>(j) * bucket_;
          const float dx = std::max({g.min_x - (lo_x + bucket_), 0.0f, lo_x - g.max_x});
          const float dz = std::max({g.min_z - (lo_z + bucket_), 0.0f, lo_z - g.max_z});
          cells_[static_cast<std::size_t>(j) * n_ + i].push_back(
              {s, std::sqrt(dx * dx + dz * dz), g.road, 0});
        }
    }
    for (auto& cell : cells_) {
      std::stable_sort(cell.begin(), cell.end(), [by_road](const Entry& a, const Entry& b) {
        if (by_road && a.road != b.road) return a.road < b.road;
        return a.bound < b.bound;
      });
      for (std::size_t e = cell.size(); e > 0; --e)
        cell[e - 1].road_end = e == cell.size() || cell[e].road != cell[e - 1].road
                                   ? static_cast<std::uint32_t>(e)
                                   : cell[e].road_end;
    }
  }
  // The bucket of a point; `inside` tells whether the point lies in its square (points off the
  // grid read the nearest edge bucket, whose bounds then do not hold for them).
  const std::vector<Entry>& at(float x, float z, bool& inside) const {
    const int i = clampi(x / bucket_), j = clampi(z / bucket_);
    const float lo_x = static_cast<float>(i) * bucket_, lo_z = static_cast<float>(j) * bucket_;
    inside = x >= lo_x && x <= lo_x + bucket_ && z >= lo_z && z <= lo_z + bucket_;
    return cells_[static_cast<std::size_t>(j) * n_ + i];
  }
  const Segment& seg(std::size_t i) const { return segs_[i]; }

 private:
  int clampi(float v) const { return std::clamp(static_cast<int>(std::floor(v)), 0, n_ - 1); }
  const std::vector<Segment>& segs_;
  float bucket_;
  int n_;
  std::vector<std::vector<Entry>> cells_;
};

// Distance in the ground plane from (x, z) to a segment, and the road height at the closest point.
void closest(const Segment& g, float x, float z, float& dist, float& height) {
  const float dx = g.b.x - g.a.x, dz = g.b.z - g.a.z;
  const float len2 = dx * dx + dz * dz;
  float t = len2 > 0 ? ((x - g.a.x) * dx + (z - g.a.z) * dz) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float px = g.a.x + dx * t - x, pz = g.a.z + dz * t - z;
  dist = std::sqrt(px * px + pz * pz);
  height = g.a.y + (g.b.y - g.a.y) * t;
}

// A coarse field sampled every `step` metres and read back bilinearly.
class CoarseField {
 public:
  CoarseField(float size, float step)
      : step_(step),
        n_(static_cast<int>(std::ceil(size / step)) + 1),
        v_(static_cast<std::size_t>(n_) * n_) {}
  int n() const { return n_; }
  float step() const { return step_; }
  float& at(int i, int j) { return v_[static_cast<std::size_t>(j) * n_ + i]; }
  float at(int i, int j) const { return v_[static_cast<std::size_t>(j) * n_ + i]; }
  // The sample nearest to a point.
  float nearest(float x, float z) const {
    const int i = std::clamp(static_cast<int>(std::lround(x / step_)), 0, n_ - 1);
    const int j = std::clamp(static_cast<int>(std::lround(z / step_)), 0, n_ - 1);
    return at(i, j);
  }
  float read(float x, float z) const {
    const float fx = std::clamp(x / step_, 0.0f, static_cast<float>(n_ - 1));
    const float fz = std::clamp(z / step_, 0.0f, static_cast<float>(n_ - 1));
    const int i = std::min(static_cast<int>(fx), n_ - 2),
              j = std::min(static_cast<int>(fz), n_ - 2);
    const float u = fx - static_cast<float>(i), w = fz - static_cast<float>(j);
    auto v = [&](int a, int b) { return v_[static_cast<std::size_t>(b) * n_ + a]; };
    return (v(i, j) * (1 - u) + v(i + 1, j) * u) * (1 - w) +
           (v(i, j + 1) * (1 - u) + v(i + 1, j + 1) * u) * w;
  }

 private:
  float step_;
  int n_;
  std::vector<float> v_;
};

}  // namespace

float terrain_noise(std::uint32_t seed, float x, float z) {
  float sum = 0, amp = 1, norm = 0, freq = 1;
  for (int o = 0; o < 4; ++o) {
    sum += amp * value_noise(seed + static_cast<std::uint32_t>(o) * 7919u, x * freq, z * freq);
    norm += amp;
    amp *= 0.5f;
    freq *= 2.0f;
  }
  return sum / norm;
}

// Neighbouring samples share a lattice cell in every octave (the coarsest spans a hundred
// samples), so the cell's four corner values are hashed once per cell, not once per sample.
float TerrainNoise::at(float x, float z) {
  float sum = 0, amp = 1, norm = 0, freq = 1;
  for (int o = 0; o < kOctaves; ++o) {
    const float ox = x * freq, oz = z * freq;
    const float fx = std::floor(ox), fz = std::floor(oz);
    const auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    Cell& c = cells_[static_cast<std::size_t>(o)];
    if (!c.valid || c.ix != ix || c.iz != iz) {
      const std::uint32_t s = seed_ + static_cast<std::uint32_t>(o) * 7919u;
      c = {ix,
           iz,
           lattice_value(ix, iz, s),
           lattice_value(ix + 1, iz, s),
           lattice_value(ix, iz + 1, s),
           lattice_value(ix + 1, iz + 1, s),
           true};
    }
    const float u = fade(ox - fx), v = fade(oz - fz);
    const float n =
        (c.a + (c.b - c.a) * u) + ((c.c + (c.d - c.c) * u) - (c.a + (c.b - c.a) * u)) * v;
    sum += amp * n;
    norm += amp;
    amp *= 0.5f;
    freq *= 2.0f;
  }
  return sum / norm;
}

HeightGrid generate_terrain(const TerrainRecipe& r) {
  const float size = static_cast<float>(r.samples - 1) * r.cell;
  std::vector<Segment> segs;
  for (std::size_t k = 0; k < r.roads.size(); ++k) {
    const auto& pts = r.roads[k].points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      segs.push_back(segment(pts[i], pts[i + 1], static_cast<int>(k)));
  }

  // The landform and the distance to the nearest road change slowly: sample them coarsely.
  constexpr float kCoarse = 2.0f;
  CoarseField ground(size, kCoarse), road_dist(size, kCoarse);
  {
    const float reach = r.noise_clearance + 10;
    SegmentBuckets near_road(segs, size, 32.0f, reach);
    std::vector<float> row(static_cast<std::size_t>(ground.n()), 0.0f);
    for (int j = 0; j < ground.n(); ++j) {
      if (r.landform)
        r.landform->heights_along_x(0, kCoarse, static_cast<float>(j) * kCoarse, ground.n(),
                                    row.data());
      for (int i = 0; i < ground.n(); ++i) {
        const float x = static_cast<float>(i) * kCoarse, z = static_cast<float>(j) * kCoarse;
        ground.at(i, j) = row[static_cast<std::size_t>(i)];
        // Only the least distance counts, so the nearest-first order may stop early.
        float best = reach;
        bool inside = false;
        for (const SegmentBuckets::Entry& e : near_road.at(x, z, inside)) {
          if (inside && e.bound > best + kSkipMargin) break;
          const Segment& g = near_road.seg(e.seg);
          if (cannot_beat(g, x, z, best)) continue;
          float d, h;
          closest(g, x, z, d, h);
          best = std::min(best, d);
        }
        road_dist.at(i, j) = best;
      }
    }
  }

  HeightGrid grid(r.samples, r.samples, r.cell);
  float max_half = 0;
  for (const auto& road : r.roads) max_half = std::max(max_half, road.half_width);
  SegmentBuckets buckets(segs, size, 16.0f, r.shoulder + 1.0f + max_half, true);
  std::vector<float> best_d(r.roads.size()), best_h(r.roads.size());
  std::vector<std::size_t> best_s(r.roads.size());
  // Beyond this distance from every road no road pulls on the ground (each road's weight is 0
  // from its core plus its shoulder on).
  const float pull_reach = max_half + 1.0f + r.shoulder;
  // The coarse distances are exact at their own samples; a fine sample lies within half a
  // diagonal of the nearest one.
  const float coarse_slack = kCoarse * 0.5f * std::sqrt(2.0f) + kSkipMargin;
  TerrainNoise noise(r.seed);
  for (int j = 0; j < r.samples; ++j) {
    for (int i = 0; i < r.samples; ++i) {
      const float x = static_cast<float>(i) * r.cell, z = static_cast<float>(j) * r.cell;
      const float edge = std::min(std::min(x, z), std::min(size - x, size - z));
      const float noise_amp =
          r.noise_amplitude * smoothstep01(road_dist.read(x, z) / r.noise_clearance);
      float h = ground.read(x, z) +
                noise_amp * noise.at(x / r.noise_wavelength, z / r.noise_wavelength) +
                r.rim_height * smoothstep01(1.0f - edge / r.rim_width);
      if (road_dist.nearest(x, z) - coarse_slack > pull_reach) {
        grid.at(i, j) = h;
        continue;
      }
      std::fill(best_d.begin(), best_d.end(), std::numeric_limits<float>::max());
      bool inside = false;
      const std::vector<SegmentBuckets::Entry>& list = buckets.at(x, z, inside);
      for (std::size_t n = 0; n < list.size(); ++n) {
        const SegmentBuckets::Entry& e = list[n];
        const auto k = static_cast<std::size_t>(e.road);
        // Within a road the entries come nearest first: once one lies beyond the road's best so
        // far, or beyond any road's pull, so do the rest of that road's.
        if (inside && (e.bound > pull_reach + kSkipMargin ||
                       (best_d[k] != std::numeric_limits<float>::max() &&
                        e.bound > best_d[k] + kSkipMargin))) {
          n = e.road_end - 1;
          continue;
        }
        const Segment& g = buckets.seg(e.seg);
        if (best_d[k] != std::numeric_limits<float>::max() && cannot_beat(g, x, z, best_d[k]))
          continue;
        float d, rh;
        closest(g, x, z, d, rh);
        // Of equally near segments the first in road order wins, whatever order they come in.
        if (d < best_d[k] || (d == best_d[k] && e.seg < best_s[k])) {
          best_d[k] = d;
          best_h[k] = rh;
          best_s[k] = e.seg;
        }
      }
      // Each road pulls with a weight that is 1 on its surface and fades across its shoulder;
      // where two roads meet, the nearer one dominates.
      double wsum = 0, hsum = 0;
      float wmax = 0;
      for (std::size_t k = 0; k < r.roads.size(); ++k) {
        if (best_d[k] == std::numeric_limits<float>::max()) continue;
        const float core = r.roads[k].half_width + 1.0f;
        const float w = 1.0f - smoothstep01((best_d[k] - core) / r.shoulder);
        if (w <= 0) continue;
        const double w4 = static_cast<double>(w) * w * w * w;
        wsum += w4;
        hsum += w4 * best_h[k];
        wmax = std::max(wmax, w);
      }
      if (wsum > 0) h += (static_cast<float>(hsum / wsum) - h) * wmax;
      grid.at(i, j) = h;
    }
  }
  return grid;
}

}  // namespace physics
