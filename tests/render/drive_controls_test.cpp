// The phone's controls as the window makes them: keys and the stick work the current mode's
// control, the on-screen controls answer the pointer, and the vehicle package maps the result.
#include <gtest/gtest.h>

#include "render/drive_controls.h"

namespace {

using vehicle::ControllerMode;

const render::CanvasView kView(1280, 720);

// Pixel centre of a control's canvas rectangle.
std::pair<float, float> centre(const render::PixelRect& r) {
  return {(r.x + r.w / 2) * kView.scale(), (r.y + r.h / 2) * kView.scale()};
}

vehicle::DriverInput drive(const render::DriveControls& c, ControllerMode mode) {
  return vehicle::map_controls(mode, c.raw(kView));
}

TEST(DriveControls, KeysSteerInEveryMode) {
  for (ControllerMode mode : {ControllerMode::SteeringWheel, ControllerMode::Gyroscope, ControllerMode::TouchScreen,
                              ControllerMode::Joystick}) {
    render::DriveControls c;
    c.key(SDLK_RIGHT, true);
    c.key(SDLK_w, true);
    EXPECT_FLOAT_EQ(drive(c, mode).steer, 1) << vehicle::controller_mode_name(mode);
    EXPECT_FLOAT_EQ(drive(c, mode).throttle, 1);
    c.key(SDLK_RIGHT, false);
    c.key(SDLK_a, true);
    c.key(SDLK_SPACE, true);
    EXPECT_FLOAT_EQ(drive(c, mode).steer, -1) << vehicle::controller_mode_name(mode);
    EXPECT_FLOAT_EQ(drive(c, mode).brake, 1);
    c.release_all();
    EXPECT_EQ(c.raw(kView).gas, 0);
    EXPECT_EQ(c.raw(kView).left, false);
  }
}

TEST(DriveControls, StickAndTriggers) {
  render::DriveControls c;
  c.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  EXPECT_FLOAT_EQ(drive(c, ControllerMode::Joystick).steer, 0);
  c.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);
  EXPECT_NEAR(drive(c, ControllerMode::Joystick).steer, -0.5f, 1e-3);
  EXPECT_NEAR(drive(c, ControllerMode::SteeringWheel).steer, -0.5f, 1e-3);
  EXPECT_TRUE(c.raw(kView).left);  // half a stick works a touch button
  c.pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  c.pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
  EXPECT_FLOAT_EQ(drive(c, ControllerMode::Joystick).throttle, 1);
  EXPECT_NEAR(drive(c, ControllerMode::Joystick).brake, 0.5f, 1e-3);
}

TEST(DriveControls, WheelDraggedQuarterTurnThenSpringsBack) {
  render::DriveControls c;
  const render::ControlLayout l = render::control_layout(kView);
  const float cx = l.wheel_x, cy = l.wheel_y, r = l.wheel_radius * 0.8f;
  ASSERT_TRUE(c.pointer_down(cx, cy - r, kView, ControllerMode::SteeringWheel));  // top of the rim
  c.pointer_move(cx + r, cy, kView);                                            // to the right
  EXPECT_NEAR(c.raw(kView).wheel_degrees, 90, 0.01);
  EXPECT_NEAR(drive(c, ControllerMode::SteeringWheel).steer, 90 / vehicle::kWheelLockDegrees, 1e-4);
  c.advance(1);
  EXPECT_NEAR(c.raw(kView).wheel_degrees, 90, 0.01);  // held: it stays
  c.pointer_up();
  c.advance(1);
  EXPECT_LT(c.raw(kView).wheel_degrees, 1);
  // The wheel is not there in the other modes.
  EXPECT_FALSE(c.pointer_down(cx, cy - r, kView, ControllerMode::TouchScreen));
}

TEST(DriveControls, TiltFollowsThePointerAcrossTheWindow) {
  render::DriveControls c;
  c.pointer_move(640, 300, kView);
  EXPECT_FLOAT_EQ(drive(c, ControllerMode::Gyroscope).steer, 0);
  c.pointer_move(1280, 300, kView);
  EXPECT_FLOAT_EQ(drive(c, ControllerMode::Gyroscope).steer, 1);
  c.pointer_move(640 - 640 * 0.35f, 300, kView);
  EXPECT_LT(drive(c, ControllerMode::Gyroscope).steer, -0.3f);
  EXPECT_GT(drive(c, ControllerMode::Gyroscope).steer, -0.7f);
}

TEST(DriveControls, TouchButtonsAndPedalsHeldByThePointer) {
  const render::ControlLayout l = render::control_layout(kView);
  struct Case {
    render::PixelRect at;
    ControllerMode mode;
    float steer, throttle, brake;
  };
  const Case cases[] = {
      {l.left, ControllerMode::TouchScreen, -1, 0, 0},
      {l.right, ControllerMode::TouchScreen, 1, 0, 0},
      {l.gas, ControllerMode::SteeringWheel, 0, 1, 0},
      {l.brake, ControllerMode::Gyroscope, 0, 0, 1},
  };
  for (const Case& k : cases) {
    render::DriveControls c;
    c.pointer_move(640, 360, kView);  // tilt centred
    const auto [x, y] = centre(k.at);
    ASSERT_TRUE(c.pointer_down(x, y, kView, k.mode));
    const vehicle::DriverInput in = drive(c, k.mode);
    EXPECT_FLOAT_EQ(in.steer, k.steer);
    EXPECT_FLOAT_EQ(in.throttle, k.throttle);
    EXPECT_FLOAT_EQ(in.brake, k.brake);
    c.pointer_up();
    EXPECT_EQ(c.raw(kView).gas + c.raw(kView).brake, 0);
  }
}

}  // namespace
