// The controls as the window makes them: keys and on-screen buttons are pushes, the stick and
// triggers analogue, the on-screen controls answer the pointer, and the seat shapes the result.
#include <gtest/gtest.h>

#include "render/drive_controls.h"
#include "vehicle/control_shaper.h"

namespace {

using vehicle::ControllerMode;

const render::CanvasView kView(1280, 720);

// Pixel centre of a control's canvas rectangle.
std::pair<float, float> centre(const render::PixelRect& r) {
  return {(r.x + r.w / 2) * kView.scale(), (r.y + r.h / 2) * kView.scale()};
}

// One frame of the seat's shaper over the controls as they are now.
vehicle::DriverInput drive(const render::DriveControls& c, ControllerMode mode) {
  vehicle::ControlShaper seat;
  return seat.step(mode, c.raw(kView), vehicle::steer_geometry(vehicle::truck_spec(0)), 0, 1.0f / 60);
}

// Keys are pushes, on or off in every mode; the seat eases them (control_shaper_test.cpp).
TEST(DriveControls, KeysArePushes) {
  render::DriveControls c;
  c.key(SDLK_RIGHT, true);
  c.key(SDLK_w, true);
  EXPECT_TRUE(c.raw(kView).push_right);
  EXPECT_TRUE(c.raw(kView).push_gas);
  c.key(SDLK_RIGHT, false);
  c.key(SDLK_a, true);
  c.key(SDLK_SPACE, true);
  c.key(SDLK_DOWN, true);
  c.key(SDLK_SPACE, false);  // the other brake key still holds it
  EXPECT_FALSE(c.raw(kView).push_right);
  EXPECT_TRUE(c.raw(kView).push_left);
  EXPECT_TRUE(c.raw(kView).push_brake);
  // Pushes do not turn the mode's own controls.
  EXPECT_EQ(c.raw(kView).wheel_degrees, 0);
  EXPECT_EQ(c.raw(kView).tilt_degrees, 0);
  EXPECT_FALSE(c.raw(kView).left);
  c.release_all();
  EXPECT_FALSE(c.raw(kView).push_left || c.raw(kView).push_gas || c.raw(kView).push_brake);
}

TEST(DriveControls, StickAndTriggersAreAnalogue) {
  render::DriveControls c;
  c.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the seat's dead zone
  EXPECT_FLOAT_EQ(drive(c, ControllerMode::Joystick).steer, 0);
  c.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);
  EXPECT_NEAR(drive(c, ControllerMode::Joystick).steer, -0.5f, 1e-3);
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
    const vehicle::RawControls raw = c.raw(kView);
    EXPECT_EQ(raw.left, k.steer < 0);
    EXPECT_EQ(raw.right, k.steer > 0);
    EXPECT_EQ(raw.push_gas, k.throttle > 0);
    EXPECT_EQ(raw.push_brake, k.brake > 0);
    c.pointer_up();
    EXPECT_FALSE(c.raw(kView).push_gas || c.raw(kView).push_brake || c.raw(kView).left);
  }
}

}  // namespace
