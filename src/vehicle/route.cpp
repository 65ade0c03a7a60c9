/*
 * Builds a smooth road line from control points and answers questions about it by distance
 * travelled. The constructor lays a dense curve, resamples it evenly and stores position, distance
 * and curvature in parallel arrays. Lookups by distance go through one shared index search, and
 * projection does the reverse, turning a world position into a distance. Distances are measured in
 * the ground plane, so height affects the grade but not the length.
 */
#include "vehicle/route.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace vehicle {
namespace {

using engine::Vec3;

float flat_distance(const Vec3& a, const Vec3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

// Centripetal Catmull-Rom between p1 and p2 at t in [0, 1].
Vec3 catmull_rom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  auto knot = [](const Vec3& a, const Vec3& b) {
    // The square root of the chord length is what makes the spline centripetal. The floor keeps
    // knots apart when control points coincide, which would otherwise divide by zero in lerp.
    return std::max(std::sqrt(std::max(glm::length(b - a), 1e-3f)), 1e-3f);
  };
  const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  const float u = t1 + (t2 - t1) * t;
  auto lerp = [](const Vec3& a, const Vec3& b, float ta, float tb, float x) {
    return a * ((tb - x) / (tb - ta)) + b * ((x - ta) / (tb - ta));
  };
  const Vec3 a1 = lerp(p0, p1, t0, t1, u), a2 = lerp(p1, p2, t1, t2, u),
             a3 = lerp(p2, p3, t2, t3, u);
  const Vec3 b1 = lerp(a1, a2, t0, t2, u), b2 = lerp(a2, a3, t1, t3, u);
  return lerp(b1, b2, t1, t2, u);
}

}  // namespace

Route::Route(std::span<const Vec3> cp, float spacing) : spacing_(spacing) {
  assert(cp.size() >= 2 && spacing > 0 && "a route needs two control points");
  // Dense polyline through the control points, then resampled at an even spacing.
  std::vector<Vec3> fine;
  for (std::size_t i = 0; i + 1 < cp.size(); ++i) {
    // The end spans lack an outer neighbour, so one is made by mirroring the inner point through
    // the end point.
    const Vec3 p0 = i == 0 ? cp[0] * 2.0f - cp[1] : cp[i - 1];
    const Vec3 p3 = i + 2 < cp.size() ? cp[i + 2] : cp[i + 1] * 2.0f - cp[i];
    const int n = std::max(4, static_cast<int>(flat_distance(cp[i], cp[i + 1]) / 0.5f));
    // Stops short of the span's end, which the next span adds as its own first point; the last
    // control point is added after the loop.
    for (int k = 0; k < n; ++k)
      fine.push_back(
          catmull_rom(p0, cp[i], cp[i + 1], p3, static_cast<float>(k) / static_cast<float>(n)));
  }
  fine.push_back(cp.back());
  points_.push_back(fine.front());
  s_.push_back(0);
  float carried = 0;
  for (std::size_t i = 1; i < fine.size(); ++i) {
    const float seg = flat_distance(fine[i - 1], fine[i]);
    // `carried` is the length walked since the last sample. With spacing 2, carried 1.5 and a
    // segment of 3, samples fall at 0.5 and 2.5, and 0.5 is carried on.
    float pos = spacing_ - carried;
    while (pos <= seg) {
      const float t = pos / seg;
      points_.push_back(fine[i - 1] + (fine[i] - fine[i - 1]) * t);
      s_.push_back(s_.back() + spacing_);
      pos += spacing_;
    }
    carried = seg - (pos - spacing_);
  }
  // The finish is kept exactly, so the last interval can be shorter than the spacing; a remainder
  // under a millimetre is dropped.
  if (flat_distance(points_.back(), fine.back()) > 1e-3f) {
    s_.push_back(s_.back() + flat_distance(points_.back(), fine.back()));
    points_.push_back(fine.back());
  }
  // Curvature from the circle through samples a few metres either side.
  const std::size_t n = points_.size();
  curvature_.assign(n, 0.0f);
  // About 4 m in samples: 2 at a spacing of 2 m, and at least 1 when the spacing is coarse.
  const std::size_t k =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(4.0f / spacing_)));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t a = i >= k ? i - k : 0, b = std::min(n - 1, i + k);
    if (a == i || b == i) continue;
    const Vec3 &p = points_[a], &q = points_[i], &r = points_[b];
    const float ax = q.x - p.x, az = q.z - p.z, bx = r.x - q.x, bz = r.z - q.z;
    const float cr = ax * bz - az * bx;  // > 0 turning towards -x when heading +z: a left bend
    const float denom = flat_distance(p, q) * flat_distance(q, r) * flat_distance(p, r);
    // Twice the cross product over the product of the three side lengths is one over the circle's
    // radius. The minus sign makes right bends positive: a right bend of radius 50 m gives about
    // 0.02.
    curvature_[i] = denom > 1e-6f ? -2.0f * cr / denom : 0.0f;
  }
  // The two end samples have a neighbour on one side only and were skipped above, so they borrow
  // the value k samples inward.
  curvature_.front() = curvature_[std::min<std::size_t>(k, n - 1)];
  curvature_.back() = curvature_[n > k + 1 ? n - 1 - k : 0];
}

// Finds the segment holding s and how far along it s lies. With samples at 0, 2, 4 and 6, s = 5
// gives segment 2 and frac 0.5. Distances off either end are clamped, and the index stops at the
// last segment so that callers can read i + 1.
std::size_t Route::index_at(float s, float& frac) const {
  s = std::clamp(s, 0.0f, length());
  const auto it = std::upper_bound(s_.begin(), s_.end(), s);
  std::size_t i = it == s_.begin() ? 0 : static_cast<std::size_t>(it - s_.begin()) - 1;
  if (i + 1 >= s_.size()) i = s_.size() - 2;
  const float span = s_[i + 1] - s_[i];
  frac = span > 0 ? std::clamp((s - s_[i]) / span, 0.0f, 1.0f) : 0.0f;
  return i;
}

Vec3 Route::point_at(float s) const {
  float f;
  const std::size_t i = index_at(s, f);
  return points_[i] + (points_[i + 1] - points_[i]) * f;
}

// Constant along a segment, so it steps at the samples, whereas position and curvature are blended
// between them.
Vec3 Route::direction_at(float s) const {
  float f;
  const std::size_t i = index_at(s, f);
  const Vec3 d = points_[i + 1] - points_[i];
  const float len = std::hypot(d.x, d.z);
  return len > 0 ? Vec3{d.x / len, 0, d.z / len} : Vec3{0, 0, 1};
}

float Route::curvature_at(float s) const {
  float f;
  const std::size_t i = index_at(s, f);
  return curvature_[i] + (curvature_[i + 1] - curvature_[i]) * f;
}

// Zero faces +z and 90 faces +x.
float Route::heading_at(float s) const {
  const Vec3 d = direction_at(s);
  return std::atan2(d.x, d.z) * engine::kRadToDeg;
}

float Route::grade_at(float s) const {
  float f;
  const std::size_t i = index_at(s, f);
  const float run = s_[i + 1] - s_[i];
  return run > 0 ? (points_[i + 1].y - points_[i].y) / run : 0.0f;
}

// A negative hint searches the whole route. Otherwise only segments within about `window` metres
// of the hint are tried, which keeps the answer from jumping to another stretch that passes close
// by. Height is ignored, and on a tie the earlier segment wins.
float Route::project(const Vec3& p, float hint, float window) const {
  std::size_t lo = 0, hi = points_.size() - 1;
  if (hint >= 0) {
    float f;
    const std::size_t c = index_at(hint, f);
    const auto w = static_cast<std::size_t>(window / spacing_) + 1;
    lo = c > w ? c - w : 0;
    hi = std::min(points_.size() - 1, c + w);
  }
  float best = 1e30f, best_s = 0;
  for (std::size_t i = lo; i < hi; ++i) {
    const Vec3 &a = points_[i], &b = points_[i + 1];
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    // The nearest point on the segment, held between its two ends.
    const float t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    const float ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
    const float d2 = ex * ex + ez * ez;
    if (d2 < best) {
      best = d2;
      best_s = s_[i] + (s_[i + 1] - s_[i]) * t;
    }
  }
  return best_s;
}

// Positive to the right of travel: on a road heading +z, a point 2 m towards +x gives 2. The
// distance s should be the point's own projection, or the offset is measured from the wrong
// stretch.
float Route::lateral_offset(const Vec3& p, float s) const {
  const Vec3 c = point_at(s), d = direction_at(s);
  // Right of travel is (d.z, 0, -d.x) for the engine's y-up, heading-about-y convention.
  return (p.x - c.x) * d.z - (p.z - c.z) * d.x;
}

}  // namespace vehicle
