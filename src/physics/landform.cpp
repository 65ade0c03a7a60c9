/*
 * Computes terrain height as a weighted average of anchor heights, for one point or for a row of
 * points.
 */
#include "physics/landform.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace physics {
namespace {

// Softens the weights within a few metres of an anchor, so the surface is smooth there too.
constexpr double kSoft2 = 4.0;

}  // namespace

Landform::Landform(std::vector<HeightAnchor> anchors) : anchors_(std::move(anchors)) {
  assert(!anchors_.empty() && "a landform needs anchors");
}

// At an anchor d2 is 4 and its weight 1/8, while one 100 m away weighs about a millionth, so the
// near one decides. Without kSoft2 the weight there would divide by zero.
float Landform::height(float x, float z) const {
  double wsum = 0, hsum = 0;
  for (const HeightAnchor& a : anchors_) {
    const double dx = a.x - x, dz = a.z - z;
    const double d2 = dx * dx + dz * dz + kSoft2;
    const double w = 1.0 / (d2 * std::sqrt(d2));  // distance to the power -3
    wsum += w;
    hsum += w * a.height;
  }
  return static_cast<float>(hsum / wsum);
}

void Landform::heights_along_x(float x0, float step, float z, int n, float* out) const {
  constexpr int kLanes = 4;
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    float xs[kLanes];
    double wsum[kLanes] = {}, hsum[kLanes] = {};
    // Rounded to float exactly as height() receives it; the formulas below must also stay in step
    // with height() to give equal bits.
    for (int k = 0; k < kLanes; ++k) xs[k] = x0 + static_cast<float>(i + k) * step;
    for (const HeightAnchor& a : anchors_) {
      const double dz = a.z - z;
      for (int k = 0; k < kLanes; ++k) {
        const double dx = a.x - xs[k];
        const double d2 = dx * dx + dz * dz + kSoft2;
        const double w = 1.0 / (d2 * std::sqrt(d2));
        wsum[k] += w;
        hsum[k] += w * a.height;
      }
    }
    for (int k = 0; k < kLanes; ++k) out[i + k] = static_cast<float>(hsum[k] / wsum[k]);
  }
  // Takes what is left over: for n = 10, two groups of four are done above and points 8 and 9
  // here.
  for (; i < n; ++i) out[i] = height(x0 + static_cast<float>(i) * step, z);
}

}  // namespace physics
