// The keyboard can drive the game: a driver that only holds and lets go of the four driving keys,
// no key changed within 0.15 s of its last change, through the seat's control shaper, brings the
// first levels home with every box.
#include "vehicle/key_pilot.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "physics/level_harness.h"
#include "vehicle/control_shaper.h"

namespace physics_test {
namespace {

constexpr int kFps = 60;

struct KeyDrive {
  double finish_time = -1;
  int boxes = 0, drops = 0, resets = 0, changes = 0;
  float shortest_hold = 0;
};

KeyDrive key_drive(int level, int truck) {
  LevelHarness h(level, truck);
  const vehicle::TruckSpec& spec = vehicle::truck_spec(truck);
  vehicle::KeyPilot pilot(h.route(), spec);
  vehicle::ControlShaper seat;
  const int limit = vehicle::course(level).time_limit;
  KeyDrive d;
  for (int f = 0; f < limit * kFps && d.finish_time < 0; ++f) {
    const float dt = 1.0f / kFps;
    vehicle::RawControls raw;
    pilot.drive(h.pose(), dt).apply(raw);
    h.truck().truck->set_input(seat.step(vehicle::ControllerMode::SteeringWheel, raw,
                                         vehicle::steer_geometry(spec), h.pose().speed, dt));
    h.frames(1);
    if (h.finish().entered_with("comp") > 0) d.finish_time = h.game_seconds();
  }
  d.boxes = h.boxes_on_bed();
  d.drops = h.bed().left_with("drop");
  d.resets = h.truck().truck->resets();
  d.changes = pilot.changes();
  d.shortest_hold = pilot.shortest_hold();
  return d;
}

TEST(KeyPilot, WinsTheFirstFiveLevelsWithEveryBoxOnKeysAlone) {
  std::printf("level truck  time/limit  boxes  key changes  shortest hold\n");
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The demo's garage visits the carousel's three trucks in turn.
    const int truck = level % 3;
    const KeyDrive d = key_drive(level, truck);
    const int limit = vehicle::course(level).time_limit;
    const int cargo = vehicle::cargo_count(vehicle::truck_spec(truck));
    std::printf("%5d %5d  %5.1f/%3d   %2d/%2d  %11d  %12.2f s\n", level, truck, d.finish_time,
                limit, d.boxes, cargo, d.changes, d.shortest_hold);
    EXPECT_GT(d.finish_time, 0) << "did not reach the finish";
    EXPECT_LT(d.finish_time, limit);
    EXPECT_EQ(d.boxes, cargo);
    EXPECT_EQ(d.drops, 0);
    EXPECT_EQ(d.resets, 0);
    EXPECT_GE(d.shortest_hold, vehicle::KeyPilot::kMinKeySeconds - 1e-4f);
    EXPECT_GT(d.changes, 10);  // it really drove on the keys
  }
}

}  // namespace
}  // namespace physics_test
