#pragma once
// The player's controls, made from every device at once: the on-screen controls of the current
// control mode (the steering wheel dragged with the mouse, tilt from the mouse's position across
// the window, or left and right buttons; gas and brake pedals in every mode), the keyboard (arrows
// or WASD, space to brake) and a gamepad (left stick, triggers). Keys, touch buttons and pedals
// are pushes, on or off, which the driver seat eases; the wheel, tilt, stick and triggers are
// analogue.
#include <SDL.h>

#include "render/canvas_layout.h"
#include "vehicle/drive_keys.h"
#include "vehicle/driver_input.h"
#include "vehicle/mobile_controller.h"

struct ImDrawList;
#include "render/fonts.h"

namespace render {

enum class SteerStyle { kWheel, kTilt, kButtons };
// The on-screen steering control a mode shows (the joystick mode shows the buttons).
SteerStyle steer_style(vehicle::ControllerMode mode);

// The on-screen controls' places on the canvas (reference units, see CanvasView).
struct ControlLayout {
  float wheel_x, wheel_y, wheel_radius;
  PixelRect left, right, brake, gas;
};
ControlLayout control_layout(const CanvasView& view);

class DriveControls {
 public:
  void key(SDL_Keycode key, bool down);
  void pad_axis(SDL_GameControllerAxis axis, Sint16 value);
  // Pointer in window pixels. down() returns true when an on-screen control took the press.
  bool pointer_down(float x, float y, const CanvasView& view, vehicle::ControllerMode mode);
  void pointer_move(float x, float y, const CanvasView& view);
  void pointer_up();
  // The wheel springs back while nobody holds it.
  void advance(float real_seconds);
  // Forgets held keys and pointers (focus lost).
  void release_all();

  vehicle::RawControls raw(const CanvasView& view) const;
  void draw(ImDrawList& dl, const Fonts& fonts, const CanvasView& view, vehicle::ControllerMode mode) const;

 private:
  enum class Held { kNone, kWheel, kLeft, kRight, kBrake, kGas };
  vehicle::DriveKeys keys_;
  float pad_steer_ = 0, pad_gas_ = 0, pad_brake_ = 0;
  Held held_ = Held::kNone;
  float pointer_x_ = -1;  // the free pointer's last x in pixels
  bool pointer_in_ = false;
  float wheel_angle_ = 0;  // degrees the player turned the wheel, positive clockwise
  float grab_angle_ = 0;   // the holding pointer's angle about the wheel's centre
};

}  // namespace render
