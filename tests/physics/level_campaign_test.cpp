/*
 * Drives trucks through levels in a real engine, where each run sets the driver input, steps one
 * frame and then reads the truck, the cargo and the contact recorders. The autopilot must win with
 * its cargo whole, while rough driving must lose some. The remaining tests cover settling at the
 * start, repeatable physics, unusable input and the truck's own resets. Every run builds a fresh
 * LevelHarness, so only the map is shared between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "physics/level_harness.h"
#include "physics/rigid_body.h"
#include "vehicle/autopilot.h"

namespace physics_test {
namespace {

constexpr int kFps = 60;
// Each level is driven by the garage truck of its index modulo nine, so every truck drives.
int truck_for(int level) {
  return level % vehicle::kTruckCount;
}

struct Drive {
  double finish_time = -1;  // game seconds when the finish volume met the truck
  int boxes = 0, drops = 0, resets = 0;
};

Drive autopilot_drive(int level) {
  LevelHarness h(level, truck_for(level));
  vehicle::Autopilot ap(h.route(),
                        vehicle::autopilot_params(vehicle::truck_spec(truck_for(level))));
  const int limit = vehicle::course(level).time_limit;
  Drive d;
  // Stops at the first finish contact or when the time limit is used up; a limit of 100 would
  // allow 6000 frames. On a timeout finish_time stays -1.
  for (int f = 0; f < limit * kFps && d.finish_time < 0; ++f) {
    h.truck().truck->set_input(ap.drive(h.pose(), 1.0f / kFps));
    h.frames(1);
    if (h.finish().entered_with("comp") > 0) d.finish_time = h.game_seconds();
  }
  d.boxes = h.boxes_on_bed();
  // This counts exits from the bed volume, so a box that bounces out and back in is still a drop
  // although boxes_on_bed counts it as aboard.
  d.drops = h.bed().left_with("drop");
  d.resets = h.truck().truck->resets();
  return d;
}

TEST(LevelStart, EveryTruckSettlesOnTheRoadAtEveryStart) {
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    LevelHarness h(level, truck_for(level));
    h.frames(3 * kFps);
    const engine::Vec3 start = vehicle::course(level).start;
    const engine::Vec3 p = h.pose().position;
    EXPECT_NEAR(p.x, start.x, 0.3f);
    EXPECT_NEAR(p.z, start.z, 0.3f);
    // Just under the start's height, resting on the ground a ray finds there.
    EXPECT_LT(p.y, start.y + 0.05f);
    EXPECT_GT(p.y, start.y - 2.0f);
    // The ray starts above the truck, so it is limited to the static group to find the ground and
    // not the truck itself.
    const auto ground = h.world().raycast(p + engine::Vec3{0, 3, 0}, p - engine::Vec3{0, 5, 0},
                                          physics::kGroupStatic);
    // The hit is dereferenced next, so a miss must end the test here.
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(p.y, ground->point.y, 0.35f);
    EXPECT_LT(std::fabs(h.pose().speed), 0.1f);
    EXPECT_FALSE(h.truck().truck->upside_down());
    EXPECT_EQ(h.boxes_on_bed(), static_cast<int>(h.truck().cargo.size()));
    EXPECT_EQ(h.bed().left_with("drop"), 0);
  }
}

TEST(LevelCampaign, AutopilotWinsEveryLevelInTimeKeepingEveryBox) {
  std::printf("level truck  time/limit  boxes\n");
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Drive d = autopilot_drive(level);
    const int limit = vehicle::course(level).time_limit;
    const int cargo = vehicle::cargo_count(vehicle::truck_spec(truck_for(level)));
    std::printf("%5d %5d  %5.1f/%3d   %2d/%2d\n", level, truck_for(level), d.finish_time, limit,
                d.boxes, cargo);
    // A run that never finished has -1, which would pass the limit check below on its own.
    EXPECT_GT(d.finish_time, 0) << "did not reach the finish";
    EXPECT_LT(d.finish_time, limit);
    EXPECT_EQ(d.boxes, cargo);
    EXPECT_EQ(d.drops, 0);
    EXPECT_EQ(d.resets, 0);
  }
}

TEST(LevelCampaign, AnAggressiveDriverLosesCargo) {
  int levels_lost = 0;
  for (int level : {0, 7, 9}) {
    LevelHarness h(level, truck_for(level));
    for (int f = 0; f < 30 * kFps && h.bed().left_with("drop") == 0; ++f) {
      // Flat out, swinging the wheel from lock to lock every two seconds.
      const float steer = (f / (2 * kFps)) % 2 == 0 ? 1.0f : -1.0f;
      // Straight ahead for four seconds to gain speed, then integer division picks the side:
      // frames 241 to 359 steer 1, frames 360 to 479 steer -1.
      h.truck().truck->set_input({f > 4 * kFps ? steer : 0.0f, 1, 0});
      h.frames(1);
    }
    levels_lost += h.bed().left_with("drop") > 0;
  }
  EXPECT_GE(levels_lost, 1);
}

std::uint64_t scripted_run_hash(int level) {
  LevelHarness h(level, truck_for(level));
  for (int f = 0; f < 12 * kFps; ++f) {
    // The input depends on the frame number alone, so two runs get identical sequences. The brake
    // comes on for the first 30 of every 300 frames, against a steady throttle.
    h.truck().truck->set_input(
        {std::sin(static_cast<float>(f) * 0.02f), 0.8f, f % 300 < 30 ? 0.5f : 0.0f});
    h.frames(1);
  }
  return h.world().state_hash();
}

TEST(LevelPhysics, SameInputsGiveTheSameStateHash) {
  const std::uint64_t a = scripted_run_hash(4), b = scripted_run_hash(4);
  EXPECT_EQ(a, b);
  // A hash that ignored the state would pass the equality check, so a different level has to give
  // a different value.
  EXPECT_NE(a, scripted_run_hash(5));
}

TEST(LevelPhysics, NonFiniteAndHugeInputsLeaveEveryTransformFinite) {
  LevelHarness h(2, truck_for(2));
  const float nan = std::numeric_limits<float>::quiet_NaN(),
              inf = std::numeric_limits<float>::infinity();
  const vehicle::DriverInput bad[] = {
      {nan, nan, nan}, {inf, inf, -inf}, {1e30f, -1e30f, 1e30f}, {-inf, 1, nan}};
  for (int f = 0; f < 8 * kFps; ++f) {
    // Each bad input is held for 30 frames, so the four of them repeat every two seconds.
    h.truck().truck->set_input(bad[static_cast<std::size_t>(f / 30) % 4]);
    h.frames(1);
  }
  const vehicle::DriverInput in = h.truck().truck->input();
  // Comparisons with NaN are false, so these range checks reject it as well.
  EXPECT_TRUE(in.steer >= -1 && in.steer <= 1 && in.throttle >= 0 && in.throttle <= 1 &&
              in.brake >= 0 && in.brake <= 1);
  std::vector<engine::GameObject*> objects{h.truck().object};
  for (auto* b : h.truck().cargo) objects.push_back(&b->game_object());
  for (auto* o : objects) {
    const engine::Vec3 p = o->transform().position();
    const engine::Quat q = o->transform().rotation();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                std::isfinite(q.w));
  }
}

TEST(LevelPhysics, ATruckOnItsRoofIsPutBackOnTheRoadAfterAFewSeconds) {
  LevelHarness h(1, truck_for(1));
  h.frames(kFps);
  const engine::Vec3 start = h.pose().position;
  h.truck().chassis->teleport(start + engine::Vec3{3, 2.5f, 0}, engine::Quat::euler({180, 68, 0}));
  h.frames(2 * kFps);
  EXPECT_TRUE(h.truck().truck->upside_down());
  EXPECT_EQ(h.truck().truck->resets(), 0);
  // The two seconds already spent are slack for the fall, since the truck cannot count as stuck
  // before it has landed on its roof.
  h.frames(static_cast<int>((vehicle::Truck::kStuckSeconds + vehicle::Truck::kResetDelay) * kFps));
  EXPECT_EQ(h.truck().truck->resets(), 1);
  h.frames(2 * kFps);
  EXPECT_FALSE(h.truck().truck->upside_down());
  const engine::Vec3 p = h.pose().position;
  // The truck was moved 3 m sideways, so ending within 1 m of the start shows that it was put back
  // on its earlier place, not just turned over where it lay.
  EXPECT_LT(std::hypot(p.x - start.x, p.z - start.z), 1.0f);
  EXPECT_NEAR(p.y, start.y, 0.5f);
}

TEST(LevelPhysics, ATruckDrivenOffTheMapComesBack) {
  LevelHarness h(1, truck_for(1));
  h.frames(kFps);
  h.truck().chassis->teleport({-40, 30, 231}, {});
  // Two frames are enough here: leaving the map resets the truck without the wait that a truck on
  // its roof gets.
  h.frames(2);
  EXPECT_EQ(h.truck().truck->resets(), 1);
  EXPECT_GT(h.pose().position.x, 100);
}

}  // namespace
}  // namespace physics_test
