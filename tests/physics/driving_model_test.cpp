/*
 * Checks the driving rules as plain function calls, with no physics world. Raw controls become
 * steer, throttle and brake, pedals and speed become drive and brake forces, and the truck table
 * is tested for cargo that fits. The drivetrain tests pass one DrivetrainState from call to call,
 * and the gear left by one step is where the next begins, so the order of calls within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle/driver_input.h"
#include "vehicle/drivetrain.h"
#include "vehicle/truck_geometry.h"
#include "vehicle/truck_spec.h"

namespace vehicle {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct MappingCase {
  ControllerMode mode;
  RawControls raw;
  float steer;
};

TEST(ControlMapping, EachModeSteersFromItsOwnControl) {
  // Rows that also set another mode's control, such as tilt_degrees and right under SteeringWheel,
  // check that it is ignored. Half lock comes at 135 degrees of wheel, and -900 stops at -1
  // instead of growing past full lock.
  const MappingCase cases[] = {
      {ControllerMode::SteeringWheel, {.wheel_degrees = 135}, 0.5f},
      {ControllerMode::SteeringWheel, {.wheel_degrees = -900}, -1.0f},
      {ControllerMode::SteeringWheel, {.tilt_degrees = 30, .right = true}, 0.0f},
      {ControllerMode::Gyroscope, {.tilt_degrees = 2}, 0.0f},  // inside the dead zone
      {ControllerMode::Gyroscope, {.tilt_degrees = -19}, -0.5f},
      {ControllerMode::Gyroscope, {.tilt_degrees = 80}, 1.0f},
      {ControllerMode::TouchScreen, {.wheel_degrees = 200, .right = true}, 1.0f},
      {ControllerMode::TouchScreen, {.left = true}, -1.0f},
      {ControllerMode::TouchScreen, {.left = true, .right = true}, 0.0f},
      {ControllerMode::Joystick, {.joystick_x = 0.25f}, 0.25f},
      {ControllerMode::SteeringWheel, {.wheel_degrees = kNaN}, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(controller_mode_name(c.mode)));
    EXPECT_NEAR(map_controls(c.mode, c.raw).steer, c.steer, 1e-5f);
  }
}

TEST(ControlMapping, PedalsAreTheSameInEveryModeAndClamped) {
  for (auto mode :
       {ControllerMode::TouchScreen, ControllerMode::Gyroscope, ControllerMode::SteeringWheel}) {
    // NaN fails every comparison, so a plain clamp would let it through; it has to read as a
    // released pedal.
    const DriverInput in = map_controls(mode, {.gas = 3.0f, .brake = kNaN});
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
  }
}

TEST(Drivetrain, ShiftsUpWithSpeedAndNeverPastTheTopGear) {
  DrivetrainSpec spec;
  DrivetrainState st;
  int last = 1;
  // The sweep runs 20% past top speed, so the top gear must hold there too, and last makes any
  // downshift on the way up fail.
  for (float v = 0; v <= spec.top_speed * 1.2f; v += 0.25f) {
    drivetrain_step(spec, st, {0, 1, 0}, v, 1.0f / 60);
    EXPECT_GE(st.gear, last) << "at " << v << " m/s";
    last = st.gear;
  }
  EXPECT_EQ(st.gear, spec.gears);
  // Slowing right down comes back through the gears to first.
  for (float v = spec.top_speed; v >= 0; v -= 0.25f)
    drivetrain_step(spec, st, {0, 0, 0}, v, 1.0f / 60);
  EXPECT_EQ(st.gear, 1);
}

TEST(Drivetrain, GovernorCutsTheDriveAtTopSpeed) {
  DrivetrainSpec spec;
  DrivetrainState st{spec.gears, 0};
  EXPECT_GT(drivetrain_step(spec, st, {0, 1, 0}, spec.top_speed * 0.9f, 0.1f).drive_force, 0);
  EXPECT_EQ(drivetrain_step(spec, st, {0, 1, 0}, spec.top_speed, 0.1f).drive_force, 0);
}

TEST(Drivetrain, BrakeHeldAtAStandstillBacksUpAndGasLeavesReverse) {
  DrivetrainSpec spec;
  DrivetrainState st;
  // The same pedal brakes at 5 m/s but selects reverse at a standstill.
  EXPECT_GT(drivetrain_step(spec, st, {0, 0, 1}, 5, 0.1f).brake_force, 0);
  const DriveCommand back = drivetrain_step(spec, st, {0, 0, 1}, 0, 0.1f);
  EXPECT_EQ(st.gear, -1);
  EXPECT_LT(back.drive_force, 0);
  EXPECT_EQ(drivetrain_step(spec, st, {0, 0, 1}, -spec.reverse_speed, 0.1f).drive_force, 0);
  // Gas leaves reverse while the truck still rolls back at 1 m/s.
  drivetrain_step(spec, st, {0, 1, 0}, -1, 0.1f);
  EXPECT_EQ(st.gear, 1);
  EXPECT_TRUE(drivetrain_step(spec, st, {0, 0, 0}, 0, 0.1f).parked);
}

TEST(Drivetrain, NonFiniteInputsGiveFiniteForces) {
  DrivetrainSpec spec;
  DrivetrainState st;
  const DriveCommand c = drivetrain_step(spec, st, {kNaN, kNaN, kNaN}, kNaN, kNaN);
  EXPECT_TRUE(std::isfinite(c.drive_force) && std::isfinite(c.brake_force));
  EXPECT_EQ(resistance(5, 4000, kNaN), 0);
}

TEST(TruckTable, EveryTruckIsDistinctAndItsCargoFitsItsBed) {
  const auto& trucks = truck_specs();
  for (std::size_t i = 0; i < trucks.size(); ++i) {
    const TruckSpec& s = trucks[i];
    SCOPED_TRACE(std::string(s.name));
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(s.name, trucks[j].name);
      // Two trucks may share a mass or an engine force, but not both.
      EXPECT_FALSE(s.mass == trucks[j].mass && s.engine_force == trucks[j].engine_force);
    }
    // Each box takes its edge plus a 0.04 gap: four rows of 0.5 boxes would need 4 * 0.54 = 2.16
    // of bed length.
    const float pitch = s.cargo.box + 0.04f;
    EXPECT_LE(static_cast<float>(s.cargo.rows) * pitch, s.bed_length);
    EXPECT_LE(static_cast<float>(s.cargo.columns) * pitch, s.bed_width);
    EXPECT_LE(s.cargo.top, s.cargo.rows * s.cargo.columns);
    // The bottom layer stands inside the walls, the top layer above them.
    EXPECT_LT(s.wall_height, s.cargo.box);
    EXPECT_EQ(static_cast<int>(cargo_positions(s).size()), cargo_count(s));
    EXPECT_GT(bed_center_z(s) - s.bed_length * 0.5f,
              s.axles[static_cast<std::size_t>(s.axle_count - 1)].z - 1.5f);
  }
}

}  // namespace
}  // namespace vehicle
