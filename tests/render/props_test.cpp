// The scenery over the map: the same from the same seed, every kind present, and never where a
// truck goes: not on any road or its verges, not at a start or a finish, not in the lake, and
// not in the way of the autopilot driving a level.
#include "render/props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/level_harness.h"
#include "render/mat4.h"
#include "render/road_mesh.h"
#include "vehicle/autopilot.h"
#include "vehicle/courses.h"

namespace {

using render::Prop;
using render::PropKind;

// The scenery is placed once for the whole suite and the tests only read it, since GoogleTest
// builds a fresh fixture object for each test and only statics outlive it.
class MapProps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const vehicle::WorldMap& map = physics_test::shared_map();
    // The road lines must exist before the props: place() hands lines_ on to the placement.
    lines_ = new std::vector<std::vector<engine::Vec3>>(render::map_road_lines(*map.terrain()));
    props_ = new std::vector<Prop>(place(vehicle::kMapSeed));
  }
  static void TearDownTestSuite() {
    delete props_;
    delete lines_;
  }
  // Runs the placement on the shared map with only the seed varying, so any difference between two
  // results comes from the seed. The grid and the lines are passed as pointers and stay owned by
  // the map and the fixture.
  static std::vector<Prop> place(std::uint32_t seed) {
    render::PropInputs in;
    in.grid = physics_test::shared_map().terrain().get();
    in.lines = lines_;
    in.water_level = physics_test::shared_map().lake().surface;
    in.seed = seed;
    return render::place_props(in);
  }
  // Shortest distance on the ground plane, height ignored, from p to any segment of any road line.
  // A line with fewer than two points has no segment and adds nothing; with no segments at all the
  // result stays 1e9.
  static float distance_to_roads(const engine::Vec3& p) {
    float best = 1e9f;
    for (const auto& line : *lines_)
      for (std::size_t k = 0; k + 1 < line.size(); ++k)
        best = std::min(best, render::segment_distance_xz(p.x, p.z, line[k], line[k + 1]));
    return best;
  }
  static float reach(const Prop& p) { return render::footprint(p.kind) * p.scale; }

  static std::vector<std::vector<engine::Vec3>>* lines_;
  static std::vector<Prop>* props_;
};
std::vector<std::vector<engine::Vec3>>* MapProps::lines_ = nullptr;
std::vector<Prop>* MapProps::props_ = nullptr;

// Exact float comparison on purpose: the same seed must repeat every value, not merely come close.
bool same(const Prop& a, const Prop& b) {
  return a.kind == b.kind && a.at == b.at && a.yaw == b.yaw && a.scale == b.scale &&
         a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b;
}

TEST_F(MapProps, TheSameSeedGivesTheSameSceneryAndAnotherSeedOther) {
  const std::vector<Prop> again = place(vehicle::kMapSeed);
  // Equal sizes are asserted first because the loop below indexes both lists together.
  ASSERT_EQ(again.size(), props_->size());
  for (std::size_t i = 0; i < again.size(); ++i) ASSERT_TRUE(same(again[i], (*props_)[i])) << i;
  const std::vector<Prop> other = place(vehicle::kMapSeed + 1);
  // Props are compared by index over the shorter list, so one that only changed its place in the
  // order counts as moved too.
  std::size_t moved = 0;
  for (std::size_t i = 0; i < std::min(other.size(), props_->size()); ++i)
    moved += !same(other[i], (*props_)[i]);
  EXPECT_GT(moved, props_->size() / 2);

  struct Want {
    PropKind kind;
    int at_least;
  };
  for (const Want& w :
       {Want{PropKind::kPine, 300}, Want{PropKind::kBroadleaf, 100}, Want{PropKind::kRock, 50},
        Want{PropKind::kFence, 30}, Want{PropKind::kSignLeft, 5}, Want{PropKind::kSignRight, 5}}) {
    const auto n = std::count_if(props_->begin(), props_->end(),
                                 [&](const Prop& p) { return p.kind == w.kind; });
    EXPECT_GE(n, w.at_least) << "kind " << static_cast<int>(w.kind);
  }
}

TEST_F(MapProps, NothingStandsOnARoadItsVergesACourseEndOrInTheLake) {
  const vehicle::Lake& lake = physics_test::shared_map().lake();
  const physics::HeightGrid& grid = *physics_test::shared_map().terrain();
  for (const Prop& p : *props_) {
    SCOPED_TRACE("prop of kind " + std::to_string(static_cast<int>(p.kind)) + " at " +
                 std::to_string(p.at.x) + "," + std::to_string(p.at.z));
    // Its whole footprint lies beyond the road's strip and half a metre more.
    ASSERT_GE(render::road_clearance(p.kind), render::kRoadStripHalf + 0.5f);
    // Measured from the prop's rim, not its centre: a prop 10 from the road with a reach of 2 has
    // 8 left to meet its clearance.
    ASSERT_GE(distance_to_roads(p.at) - reach(p), render::road_clearance(p.kind));
    for (const auto& line : *lines_) {
      // The first and last points of a line are its course ends; here the distance is taken from
      // the prop's centre.
      ASSERT_GE(std::hypot(p.at.x - line.front().x, p.at.z - line.front().z),
                render::kCourseEndClearance);
      ASSERT_GE(std::hypot(p.at.x - line.back().x, p.at.z - line.back().z),
                render::kCourseEndClearance);
    }
    // Rocks are exempt from the height above the lake's surface; every other kind must stand more
    // than 0.4 over it.
    if (p.kind != PropKind::kRock) {
      ASSERT_GT(p.at.y, lake.surface + 0.4f);
    }
    // Standing on the ground, not floating over it.
    ASSERT_NEAR(p.at.y, grid.height(p.at.x, p.at.z), 0.1f);
  }
}

TEST_F(MapProps, NoneIsInTheWayOfTheTruckDrivingALevel) {
  for (const int level : {0, 7, 14}) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    physics_test::LevelHarness h(level, 0);
    vehicle::Autopilot pilot(h.route(), vehicle::autopilot_params(vehicle::truck_spec(0)));
    // Only the props near the course can be reached in time; the rest are skipped for speed.
    std::vector<const Prop*> near;
    for (const Prop& p : *props_)
      for (const engine::Vec3& q : h.route().points())
        if (std::hypot(p.at.x - q.x, p.at.z - q.z) < 25) {
          // One route point within 25 is enough; the break keeps a prop from being listed once per
          // nearby point.
          near.push_back(&p);
          break;
        }
    // With an empty list the gap checks below would pass without testing anything.
    ASSERT_FALSE(near.empty());
    const float half_w = (vehicle::truck_spec(0).track + 0.3f) / 2,
                half_l = vehicle::chassis_length(vehicle::truck_spec(0)) / 2 + 0.5f;
    int checked = 0;
    // At most 45 seconds at 60 frames a second, 2700 frames, fewer if the pilot finishes.
    for (int frame = 0; frame < 60 * 45 && !pilot.finished(); ++frame) {
      // The pose is read before the step, so it both steers this frame and is the one checked
      // against the props.
      const vehicle::VehiclePose pose = h.pose();
      h.truck().truck->set_input(pilot.drive(pose, 1.0f / 60));
      h.frames(1);
      // Checks every sixth frame, ten times a simulated second.
      if (frame % 6) continue;
      ++checked;
      // Each prop against the truck's box, in the truck's own frame.
      const engine::Vec3 f = render::normalize({pose.forward.x, 0, pose.forward.z}),
                         r{f.z, 0, -f.x};
      for (const Prop* p : near) {
        const engine::Vec3 d = p->at - pose.position;
        // How far the prop's centre lies beyond the truck's half length and half width; negative
        // means within that extent.
        const float along = std::fabs(dot(d, f)) - half_l, across = std::fabs(dot(d, r)) - half_w;
        // Distance from the box to the prop's centre: 3 beyond the end and 4 beyond the side give
        // 5. A centre inside the box gives 0 and fails the check.
        const float gap = std::hypot(std::max(along, 0.0f), std::max(across, 0.0f));
        ASSERT_GT(gap, reach(*p) + 0.5f)
            << "kind " << static_cast<int>(p->kind) << " at " << p->at.x << "," << p->at.z
            << " with the truck at " << pose.position.x << "," << pose.position.z;
      }
    }
    // Needs more than 600 driven frames, so a drive that ends at once cannot pass.
    EXPECT_GT(checked, 100);
    EXPECT_GT(pilot.progress(), 150.0f) << "the drive covered a good part of the course";
  }
}

TEST_F(MapProps, TreesShadeTheGroundUnderThem) {
  const physics::HeightGrid& grid = *physics_test::shared_map().terrain();
  const std::vector<float> shade = render::prop_shade(grid, *props_);
  ASSERT_EQ(shade.size(), static_cast<std::size_t>(grid.samples_x() * grid.samples_z()));
  // Reads the nearest sample, rows running along x and stacked along z: with 100 samples per row,
  // x 3.4 and z 2.6 give 3 * 100 + 3 = 303. This takes samples as one unit apart from the origin,
  // and the point must lie on the grid.
  const auto at = [&](float x, float z) {
    return shade[static_cast<std::size_t>(std::lround(z)) *
                     static_cast<std::size_t>(grid.samples_x()) +
                 static_cast<std::size_t>(std::lround(x))];
  };
  int shaded = 0, trees = 0;
  for (const Prop& p : *props_)
    if (p.kind == PropKind::kPine || p.kind == PropKind::kBroadleaf) {
      ++trees;
      // Probes just beside the trunk; a value under 0.8 counts as shaded, where 1 is full light.
      shaded += at(p.at.x - 0.5f, p.at.z + 0.6f) < 0.8f;
    }
  EXPECT_EQ(shaded, trees);
  // The middle of a road has no tree near it.
  const auto& line = lines_->front();
  const engine::Vec3& mid = line[line.size() / 2];
  // Exactly 1: no shade at all may reach this sample.
  EXPECT_EQ(at(mid.x, mid.z), 1.0f);
}

}  // namespace
