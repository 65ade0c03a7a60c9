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

}  // namespace physics
