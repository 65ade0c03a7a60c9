// The controls that are only on or off (keys, touch buttons, on-screen pedals) are eased by
// rates; the analogue ones keep their value past a small dead zone.
#include "vehicle/control_shaper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.h"

namespace vehicle {
namespace {

constexpr float kDt = 1.0f / 60;
const SteerGeometry kGeometry = steer_geometry(truck_spec(0));

// Holds `raw` for `seconds` at `speed`; the last step's input.
DriverInput hold(ControlShaper& s, const RawControls& raw, float seconds, float speed = 0,
                 ControllerMode mode = ControllerMode::SteeringWheel) {
  DriverInput in;
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
    in = s.step(mode, raw, kGeometry, speed, kDt);
  return in;
}

TEST(ControlShaper, AHeldKeyTurnsTheWheelsOverTimeAndLetGoTheyComeBack) {
  ControlShaper s;
  const RawControls right{.push_right = true};
  // A 0.15 s tap at a standstill moves the wheel a third of the way, not to full lock.
  EXPECT_NEAR(hold(s, right, 0.15f).steer, 2.2f * 0.15f, 0.02f);
  EXPECT_FLOAT_EQ(hold(s, right, 0.5f).steer, 1.0f);
  const float back = hold(s, {}, 0.2f).steer;
  EXPECT_NEAR(back, 1.0f - 2.4f * 0.2f, 0.02f);
  EXPECT_FLOAT_EQ(hold(s, {}, 0.5f).steer, 0.0f);
  // The other key first brings the wheel back to the centre at the return rate.
  hold(s, right, 1.0f);
  EXPECT_NEAR(hold(s, {.push_left = true}, 0.2f).steer, 1.0f - 2.4f * 0.2f, 0.02f);
  EXPECT_LT(hold(s, {.push_left = true}, 1.0f).steer, -0.99f);
  // Both keys: no turn.
  EXPECT_FLOAT_EQ(hold(s, {.push_left = true, .push_right = true}, 1.0f).steer, 0.0f);
}

TEST(ControlShaper, TheWheelTurnsSlowerAndLessTheFasterTheTruckGoes) {
  float last_rate = 1e9f, last_reach = 2;
  for (const float v : {0.0f, 5.0f, 10.0f, 15.0f, 20.0f}) {
    SCOPED_TRACE(v);
    ControlShaper s;
    const float after_tap = hold(s, {.push_right = true}, 0.1f, v).steer;
    const float reach = push_reach(kGeometry, v, s.rates().lateral_accel, s.rates().min_reach);
    EXPECT_LT(after_tap, last_rate);
    EXPECT_LT(reach, last_reach);
    last_rate = after_tap;
    last_reach = reach;
    EXPECT_NEAR(hold(s, {.push_right = true}, 3.0f, v).steer, reach, 1e-4f);
    // At speed the reach is the turn whose sideways pull is the shaper's limit.
    if (v >= 10 && reach > s.rates().min_reach) {
      const float fade = v / kSteerFadeSpeed;
      const float wheels = reach * kGeometry.max_steer_deg * engine::kDegToRad / (1 + fade * fade);
      EXPECT_NEAR(v * v * std::tan(wheels) / kGeometry.wheelbase, s.rates().lateral_accel, 0.05f);
    }
  }
  EXPECT_FLOAT_EQ(push_reach(kGeometry, 0, 3, 0.12f), 1.0f);
  EXPECT_FLOAT_EQ(push_reach(kGeometry, 60, 3, 0.12f), 0.12f);
}

TEST(ControlShaper, PushedPedalsRampInAndOut) {
  ControlShaper s;
  EXPECT_NEAR(hold(s, {.push_gas = true}, 0.2f).throttle, 1.5f * 0.2f, 0.02f);
  EXPECT_FLOAT_EQ(hold(s, {.push_gas = true}, 0.6f).throttle, 1.0f);
  EXPECT_NEAR(hold(s, {}, 0.1f).throttle, 1.0f - 4.0f * 0.1f, 0.02f);
  EXPECT_FLOAT_EQ(hold(s, {}, 0.2f).throttle, 0.0f);
  EXPECT_NEAR(hold(s, {.push_brake = true}, 0.2f).brake, 2.5f * 0.2f, 0.02f);
  EXPECT_FLOAT_EQ(hold(s, {}, 0.3f).brake, 0.0f);
}

TEST(ControlShaper, AnalogueControlsKeepTheirValuePastASmallDeadZone) {
  struct Case {
    ControllerMode mode;
    RawControls raw;
    float steer, throttle, brake;
  };
  const Case cases[] = {
      {ControllerMode::SteeringWheel, {.wheel_degrees = 135}, 0.5f, 0, 0},
      {ControllerMode::SteeringWheel, {.wheel_degrees = 3}, 0, 0, 0},  // dead zone
      {ControllerMode::Gyroscope, {.tilt_degrees = -19}, -0.5f, 0, 0},
      {ControllerMode::Joystick, {.joystick_x = 0.3f}, 0.3f, 0, 0},
      {ControllerMode::SteeringWheel, {.joystick_x = -0.3f}, -0.3f, 0, 0},  // a stick in any mode
      {ControllerMode::TouchScreen, {.joystick_x = 0.05f}, 0, 0, 0},        // dead zone
      {ControllerMode::TouchScreen, {.gas = 0.4f, .brake = 0.7f}, 0, 0.4f, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(controller_mode_name(c.mode)));
    ControlShaper s;
    const DriverInput in = s.step(c.mode, c.raw, kGeometry, 10, kDt);
    EXPECT_FLOAT_EQ(in.steer, c.steer);
    EXPECT_FLOAT_EQ(in.throttle, c.throttle);
    EXPECT_FLOAT_EQ(in.brake, c.brake);
  }
}

TEST(ControlShaper, TouchButtonsAreEasedAndOnlyInTheirMode) {
  ControlShaper buttons, wheel;
  const float eased = hold(buttons, {.left = true}, 0.15f, 0, ControllerMode::TouchScreen).steer;
  EXPECT_LT(eased, -0.2f);
  EXPECT_GT(eased, -0.5f);
  EXPECT_FLOAT_EQ(hold(wheel, {.left = true}, 1.0f, 0, ControllerMode::SteeringWheel).steer, 0);
}

TEST(ControlShaper, NonsenseInTimeOrSpeedMovesNothing) {
  ControlShaper s;
  const RawControls all{.push_right = true, .push_gas = true};
  for (const float bad : {std::nanf(""), -1.0f, INFINITY})
    EXPECT_FLOAT_EQ(s.step(ControllerMode::TouchScreen, all, kGeometry, 0, bad).steer, 0.0f);
  const DriverInput in = s.step(ControllerMode::TouchScreen, all, kGeometry, std::nanf(""), kDt);
  EXPECT_TRUE(std::isfinite(in.steer));
  EXPECT_GT(in.steer, 0.0f);
}

}  // namespace
}  // namespace vehicle
