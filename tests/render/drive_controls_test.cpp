// The controls as the window makes them: keys and on-screen buttons are pushes, the stick and
// triggers analogue, the on-screen controls answer the pointer, and the seat shapes the result.
#include "render/drive_controls.h"

#include <gtest/gtest.h>

#include "engine/ui.h"
#include "vehicle/control_shaper.h"

namespace {

using vehicle::ControllerMode;

const render::CanvasView kView(1280, 720);

// One frame of the seat's shaper over the controls as they are now.
vehicle::DriverInput drive(const render::DriveControls& c, ControllerMode mode) {
  vehicle::ControlShaper seat;
  return seat.step(mode, c.raw(kView), vehicle::steer_geometry(vehicle::truck_spec(0)), 0,
                   1.0f / 60);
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

// A wheel is turned by dragging round its centre, step by step past half a turn, to its lock.
TEST(DriveControls, TheWheelTurnsWithTheDraggingPointer) {
  render::DriveControls c;
  engine::HoldControl wheel;
  wheel.wheel = true;
  const render::PixelRect at{100, 300, 200, 200};  // centre (200, 400)
  c.grab(wheel, 200, 320, at);                     // the top of the rim
  EXPECT_TRUE(wheel.held);
  c.pointer_move(280, 400, false);  // a quarter turn to the right
  EXPECT_NEAR(wheel.turn, 90, 0.01);
  c.pointer_move(200, 480, false);
  c.pointer_move(120, 400, false);  // three quarters
  EXPECT_NEAR(wheel.turn, 270, 0.01);
  c.pointer_move(200, 320, false);  // on past the lock: it stays at the lock
  EXPECT_NEAR(wheel.turn, vehicle::kWheelLockDegrees, 0.01);
  c.pointer_up();
  EXPECT_FALSE(wheel.held);
  EXPECT_EQ(c.holding(), nullptr);
}

// The pointer tilts the phone only over the open 3D view; over a control or an ad it is level.
TEST(DriveControls, TiltFollowsThePointerOnlyOverTheOpenView) {
  render::DriveControls c;
  c.pointer_move(640, 300, true);
  EXPECT_FLOAT_EQ(drive(c, ControllerMode::Gyroscope).steer, 0);
  c.pointer_move(1280, 300, true);
  EXPECT_FLOAT_EQ(drive(c, ControllerMode::Gyroscope).steer, 1);
  c.pointer_move(640 - 640 * 0.35f, 300, true);
  EXPECT_LT(drive(c, ControllerMode::Gyroscope).steer, -0.3f);
  EXPECT_GT(drive(c, ControllerMode::Gyroscope).steer, -0.7f);
  c.pointer_move(1270, 20, false);  // onto a banner or a button
  EXPECT_FLOAT_EQ(c.raw(kView).tilt_degrees, 0);
  c.pointer_move(1280, 300, true);
  c.pointer_gone();  // out of the window
  EXPECT_FLOAT_EQ(c.raw(kView).tilt_degrees, 0);
  // Holding a pedal is not tilting.
  c.pointer_move(1280, 300, true);
  engine::HoldControl gas;
  c.grab(gas, 1200, 400, {1150, 300, 100, 200});
  EXPECT_FLOAT_EQ(c.raw(kView).tilt_degrees, 0);
}

TEST(DriveControls, BothSetsOfControlsCountAndTheGamepadsButtonsPush) {
  render::DriveControls c;
  c.pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  c.pad_button(SDL_CONTROLLER_BUTTON_A, true);
  vehicle::RawControls screen;
  screen.wheel_degrees = -90;
  screen.push_brake = true;
  const vehicle::RawControls both = render::combined(c.raw(kView), screen);
  EXPECT_TRUE(both.push_left);
  EXPECT_TRUE(both.push_gas);
  EXPECT_TRUE(both.push_brake);
  EXPECT_FLOAT_EQ(both.wheel_degrees, -90);
  c.release_all();
  EXPECT_FALSE(c.raw(kView).push_left || c.raw(kView).push_gas);
}

}  // namespace
