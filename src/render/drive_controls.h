#pragma once
// The player's devices as the driver seat takes them: the keyboard's driving keys (arrows or WASD,
// space brakes too), a gamepad (left stick and triggers, the d-pad, A for gas and X for brake),
// the pointer's tilt (its place across the window, while it is over the open 3D view and nowhere
// else), and a finger on the scene's on-screen controls (the pedals, the steering buttons, the
// wheel turned by dragging round its centre). Keys, buttons and pedals are pushes, on or off, which
// the seat eases; the wheel, the tilt, the stick and the triggers are analogue.
#include <SDL.h>

#include "render/canvas_layout.h"
#include "vehicle/drive_keys.h"
#include "vehicle/driver_input.h"

namespace engine {
class HoldControl;
}

namespace render {

class DriveControls {
 public:
  void key(SDL_Keycode key, bool down);
  void pad_axis(SDL_GameControllerAxis axis, Sint16 value);
  // Whether the button drives (the d-pad, A, X); the others stand for keys of the panels.
  static bool drives(SDL_GameControllerButton button);
  void pad_button(SDL_GameControllerButton button, bool down);

  // A press on an on-screen control; `rect` is its place in window pixels.
  void grab(engine::HoldControl& control, float x, float y, const PixelRect& rect);
  // The pointer moved; `over_view` says whether it is over the open 3D view.
  void pointer_move(float x, float y, bool over_view);
  void pointer_up();
  // The pointer left the window.
  void pointer_gone();
  // A control that is no longer on screen is let go.
  void forget_missing(const std::vector<UiItem>& items);
  // Forgets held keys and pointers (focus lost).
  void release_all();
  engine::HoldControl* holding() const { return held_; }

  // The keys', the gamepad's and the pointer's tilt; the on-screen controls are the scene's.
  vehicle::RawControls raw(const CanvasView& view) const;

  // The pointer this fraction of the half-width off centre tilts the phone fully.
  static constexpr float kTiltFullAt = 0.7f;

 private:
  vehicle::DriveKeys keys_;
  float pad_steer_ = 0, pad_gas_ = 0, pad_brake_ = 0;
  bool pad_left_ = false, pad_right_ = false, pad_gas_button_ = false, pad_brake_button_ = false;
  engine::HoldControl* held_ = nullptr;
  PixelRect held_rect_;
  float grab_angle_ = 0;  // the holding pointer's angle about the wheel's centre
  float pointer_x_ = -1;  // the free pointer's last x in pixels
  bool pointer_over_view_ = false;
};

// The two sets of controls as one: what either holds is held.
vehicle::RawControls combined(const vehicle::RawControls& a, const vehicle::RawControls& b);

}  // namespace render
