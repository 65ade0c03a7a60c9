// The map's roads as a layout: each lies on the ground at its own height (no other road crosses
// it at another height), keeps on the map and above the lake, and bends no tighter than a truck
// takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "physics/level_harness.h"

namespace physics_test {
namespace {

constexpr float kEdge = 2;
constexpr float kTightestRadius = 10;
// How far the ground under a road may stray from the road's own height, across most of its width:
// more would be another road's surface or shoulder (a road crossing at another height, or coming
// back past itself), or the ground's hills showing through.
constexpr float kSurfaceTolerance = 0.25f;
constexpr float kAcross = vehicle::kRoadHalfWidth - 1;
// Starts a few metres apart at different heights share a plaza shaped by their heights alone.
constexpr float kPlaza = 14;

TEST(MapLayout, EveryRoadLiesOnTheGroundAtItsOwnHeight) {
  const vehicle::WorldMap& map = shared_map();
  const physics::HeightGrid& ground = *map.terrain();
  for (int k = 0; k < vehicle::kLevelCount; ++k) {
    const vehicle::Route& r = map.route(k);
    int misses = 0;
    for (float s = kPlaza; s < r.length(); s += 1) {
      const engine::Vec3 c = r.point_at(s), d = r.direction_at(s);
      for (float side : {-kAcross, 0.0f, kAcross}) {
        const float x = c.x + d.z * side, z = c.z - d.x * side;
        const float off = ground.height(x, z) - c.y;
        if (std::fabs(off) > kSurfaceTolerance && misses++ == 0)
          ADD_FAILURE() << "road " << k << " at " << s << " m (" << x << ", " << z
                        << "): the ground lies " << off << " m off its height";
      }
    }
  }
}

TEST(MapLayout, RoadsStayOnTheMapAboveTheWaterInBendsATruckTakes) {
  const vehicle::WorldMap& map = shared_map();
  const vehicle::Lake lake = map.lake();
  for (int k = 0; k < vehicle::kLevelCount; ++k) {
    SCOPED_TRACE("road " + std::to_string(k));
    const vehicle::Route& r = map.route(k);
    float lo = 1e9f, hi = -1e9f, lowest = 1e9f, tightest = 1e9f;
    for (const engine::Vec3& p : r.points()) {
      lo = std::min({lo, p.x, p.z});
      hi = std::max({hi, p.x, p.z});
      lowest = std::min(lowest, p.y);
    }
    // The last sample of a route may lie closer than the spacing: its bend is not measured.
    for (float s = 0; s < r.length() - 4; s += 1)
      tightest = std::min(tightest, 1 / std::max(std::fabs(r.curvature_at(s)), 1e-4f));
    EXPECT_GT(lo, kEdge);
    EXPECT_LT(hi, vehicle::kMapSize - kEdge);
    EXPECT_GT(lowest, lake.surface + 1);
    EXPECT_GT(tightest, kTightestRadius);
  }
}

}  // namespace
}  // namespace physics_test
