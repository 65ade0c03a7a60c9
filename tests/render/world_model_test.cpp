// What the world renderer is given, read from a real gameplay-like scene: the map's terrain, the
// truck with its colour and wheels on the ground, its cargo, and the camera's focus; and where
// the roads run over the terrain.
#include "render/world_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/level_harness.h"
#include "render/road_mask.h"
#include "vehicle/courses.h"
#include "vehicle/truck_geometry.h"
#include "vehicle/truck_spec.h"

namespace {

constexpr int kTruckIndex = 4;

bool same_colour(const engine::Color& c, const vehicle::Colour& s) {
  return std::fabs(c.r - s.r) < 1e-6f && std::fabs(c.g - s.g) < 1e-6f &&
         std::fabs(c.b - s.b) < 1e-6f;
}

TEST(WorldModel, TerrainTruckWheelsAndCargoOfALevel) {
  physics_test::LevelHarness level(0, kTruckIndex);
  level.frames(60);
  const render::WorldModel w = render::read_world(level.engine());
  const vehicle::TruckSpec& spec = vehicle::truck_spec(kTruckIndex);

  ASSERT_EQ(w.terrain.size(), 1u);
  const physics::HeightGrid& grid = *w.terrain[0].grid;
  EXPECT_EQ(&grid, physics_test::shared_map().terrain().get());

  ASSERT_TRUE(w.focus);
  const engine::Vec3 truck_at = level.truck().object->transform().position();
  EXPECT_LT(glm::length(w.focus->position - truck_at), 1e-4f);

  ASSERT_EQ(static_cast<int>(w.wheels.size()), spec.axle_count * 2);
  for (const render::Wheel& wheel : w.wheels) {
    EXPECT_FLOAT_EQ(wheel.radius, spec.wheel_radius);
    // Settled on the ground: the hub a wheel's radius above it, give or take the suspension.
    const float ground = grid.height(wheel.position.x, wheel.position.z);
    EXPECT_NEAR(wheel.position.y - ground, spec.wheel_radius, 0.35f);
    EXPECT_LT(glm::length(wheel.position - truck_at), 8.0f);
  }

  int body = 0, cargo = 0;
  for (const render::Solid& s : w.solids) {
    body += same_colour(s.color, spec.colour);
    cargo += !same_colour(s.color, spec.colour);
  }
  EXPECT_GT(body, 0) << "the chassis in the truck's colour";
  EXPECT_EQ(cargo, static_cast<int>(level.truck().cargo.size())) << "one box per piece of cargo";
}

TEST(RoadMask, CoursesOnTheMapAndNothingElsewhere) {
  const physics::HeightGrid& map = *physics_test::shared_map().terrain();
  const int stride = 2, nx = (map.samples_x() - 1) / stride + 1,
            nz = (map.samples_z() - 1) / stride + 1;
  const std::vector<float> mask = render::road_mask(map, stride, nx, nz);
  ASSERT_EQ(mask.size(), static_cast<std::size_t>(nx * nz));
  const auto at = [&](float x, float z) {
    const int i = static_cast<int>(std::lround((x - map.origin_x()) / (map.cell() * stride)));
    const int j = static_cast<int>(std::lround((z - map.origin_z()) / (map.cell() * stride)));
    return mask[static_cast<std::size_t>(j * nx + i)];
  };
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    const vehicle::MapPoint& start = vehicle::course(level).path.front();
    EXPECT_EQ(at(start.x, start.z), 1.0f) << "level " << level + 1 << " starts on its road";
    // The paint follows the bends the road really takes, not the straight line through its
    // control points.
    const std::vector<engine::Vec3> line = vehicle::road_centre_line(level);
    int off = 0;
    for (const engine::Vec3& p : line) off += at(p.x, p.z) < 1.0f;
    EXPECT_EQ(off, 0) << "level " << level + 1 << ": " << off << " of " << line.size()
                      << " centre-line samples unpainted";
  }
  EXPECT_EQ(at(2, 2), 0.0f) << "the map's corner is in the mountains";
  int on_road = 0;
  for (float v : mask) on_road += v > 0.5f;
  EXPECT_GT(on_road, 500);
  EXPECT_LT(on_road, nx * nz / 4);

  const physics::HeightGrid small(65, 65, 1.0f);
  for (float v : render::road_mask(small, 1, 65, 65)) ASSERT_EQ(v, 0.0f);
}

}  // namespace

namespace {

// The truck comes to the renderer as its model (which truck, where, braking or not) with its
// wheels linked to it; its colliders are marked so they are not drawn over the model, the cargo
// as crates.
TEST(WorldModel, TheTruckAsItsModelWithItsWheelsAndCrates) {
  physics_test::LevelHarness level(2, kTruckIndex);
  level.frames(30);
  level.truck().truck->set_input({0, 0, 1});
  const render::WorldModel w = render::read_world(level.engine());
  ASSERT_EQ(w.trucks.size(), 1u);
  const render::TruckView& t = w.trucks[0];
  EXPECT_EQ(t.index, kTruckIndex);
  EXPECT_FLOAT_EQ(t.brake, 1.0f);
  const engine::Vec3 at = level.truck().object->transform().position();
  EXPECT_LT(glm::length(t.pose.transform_point({0, 0, 0}) - at), 1e-4f);
  for (const render::Wheel& wheel : w.wheels) EXPECT_EQ(wheel.truck, 0);

  const vehicle::TruckSpec& spec = vehicle::truck_spec(kTruckIndex);
  int parts = 0, crates = 0;
  for (const render::Solid& s : w.solids) {
    parts += s.kind == render::SolidKind::kTruckPart;
    crates += s.kind == render::SolidKind::kCargo;
  }
  EXPECT_EQ(parts, static_cast<int>(vehicle::chassis_parts(spec).size()));
  EXPECT_EQ(crates, vehicle::cargo_count(spec));
  EXPECT_GT(w.seconds, 0.4) << "game time moves what moves by itself";
}

}  // namespace
