/*
 * Turns device events into the driver's controls. Key, gamepad and free-pointer events just update
 * stored state, which raw() reads whenever a set of controls is wanted. A press on an on-screen
 * control takes another path: grab() remembers the control, and later pointer events write its
 * held flag and turn directly. Because that pointer is not owned, forget_missing() has to run
 * after controls disappear and before the next call that touches the held one.
 */
#include "render/drive_controls.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/math.h"
#include "engine/ui.h"

namespace render {
namespace {

// Sint16 reaches -32768, which divides to slightly below -1, so the clamp makes both ends equal.
float axis_value(Sint16 v) {
  return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

// Degrees clockwise from straight up, as window y grows downwards: right of the centre is 90, left
// is -90. The usual atan2 arguments are swapped for this.
float pointer_angle(float x, float y, float cx, float cy) {
  return std::atan2(x - cx, cy - y) * engine::kRadToDeg;
}

}  // namespace

void DriveControls::key(SDL_Keycode key, bool down) {
  std::optional<vehicle::DriveKey> k;
  switch (key) {
    case SDLK_LEFT:
    case SDLK_a:
      k = vehicle::DriveKey::kLeft;
      break;
    case SDLK_RIGHT:
    case SDLK_d:
      k = vehicle::DriveKey::kRight;
      break;
    case SDLK_UP:
    case SDLK_w:
      k = vehicle::DriveKey::kGas;
      break;
    case SDLK_DOWN:
    case SDLK_s:
    case SDLK_SPACE:
      k = vehicle::DriveKey::kBrake;
      break;
    // Other keys leave here, so k is set whenever the code below dereferences it.
    default:
      return;
  }
  if (down) {
    keys_.press(*k);
  } else {
    keys_.release(*k);
  }
}

void DriveControls::pad_axis(SDL_GameControllerAxis axis, Sint16 value) {
  const float v = axis_value(value);
  switch (axis) {
    // The seat keeps the stick's value past its dead zone.
    case SDL_CONTROLLER_AXIS_LEFTX:
      pad_steer_ = v;
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      pad_gas_ = std::max(0.0f, v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      pad_brake_ = std::max(0.0f, v);
      break;
    default:
      break;
  }
}

// Must name the same buttons that pad_button() handles.
bool DriveControls::drives(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_X:
      return true;
    default:
      return false;
  }
}

void DriveControls::pad_button(SDL_GameControllerButton button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      pad_left_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      pad_right_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_A:
      pad_gas_button_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_X:
      pad_brake_button_ = down;
      break;
    default:
      break;
  }
}

void DriveControls::grab(engine::HoldControl& control, float x, float y, const PixelRect& rect) {
  // One control is held at a time; taking another lets the first go, or it would stay pressed with
  // no pointer on it.
  if (held_ && held_ != &control) held_->held = false;
  held_ = &control;
  held_rect_ = rect;
  control.held = true;
  // Records where the wheel was gripped, so the first move turns it by the difference and it does
  // not jump to the pointer.
  grab_angle_ = pointer_angle(x, y, rect.x + rect.w / 2, rect.y + rect.h / 2);
  // Reaching for a control is not tilting the phone.
  pointer_over_view_ = false;
}

void DriveControls::pointer_move(float x, float y, bool over_view) {
  if (!held_) {
    pointer_x_ = x;
    pointer_over_view_ = over_view;
    return;
  }
  // Pedals and buttons ignore movement and stay pressed until the pointer is released.
  if (!held_->wheel) return;
  // Turned step by step, so the wheel can go past half a turn to its lock.
  const float angle =
      pointer_angle(x, y, held_rect_.x + held_rect_.w / 2, held_rect_.y + held_rect_.h / 2);
  // The angle jumps at the bottom of the wheel: from 170 to -170 the difference is -340, which the
  // loops bring back to the 20 degrees really turned.
  float delta = angle - grab_angle_;
  while (delta > 180) delta -= 360;
  while (delta < -180) delta += 360;
  // Updated even when the turn is clamped at the lock, so turning back takes effect at once.
  grab_angle_ = angle;
  held_->turn =
      std::clamp(held_->turn + delta, -vehicle::kWheelLockDegrees, vehicle::kWheelLockDegrees);
}

void DriveControls::pointer_up() {
  if (held_) held_->held = false;
  held_ = nullptr;
}

void DriveControls::pointer_gone() {
  pointer_up();
  pointer_over_view_ = false;
}

// Compares addresses without reading through held_, which may already dangle.
void DriveControls::forget_missing(const std::vector<UiItem>& items) {
  if (!held_) return;
  for (const UiItem& i : items)
    if (i.widget == held_) return;
  // It went with its panel or its scene; a scene load already freed it, so it is not touched.
  held_ = nullptr;
}

// pointer_gone() writes to the held control, so that control must still exist here.
void DriveControls::release_all() {
  keys_.release_all();
  pad_left_ = pad_right_ = pad_gas_button_ = pad_brake_button_ = false;
  pointer_gone();
}

vehicle::RawControls DriveControls::raw(const CanvasView& view) const {
  vehicle::RawControls r;
  if (pointer_over_view_) {
    const float half = static_cast<float>(view.window_w()) / 2;
    // Measured from the window's middle. In a window 1000 wide, 350 pixels off centre gives
    // kTiltFullDegrees; farther out the tilt keeps growing, up to 90 at most.
    r.tilt_degrees = std::clamp(
        (pointer_x_ - half) / (half * kTiltFullAt) * vehicle::kTiltFullDegrees, -90.0f, 90.0f);
  }
  r.joystick_x = pad_steer_;
  r.gas = pad_gas_;
  r.brake = pad_brake_;
  r.push_left = pad_left_;
  r.push_right = pad_right_;
  r.push_gas = pad_gas_button_;
  r.push_brake = pad_brake_button_;
  keys_.apply(r);
  return r;
}

vehicle::RawControls combined(const vehicle::RawControls& a, const vehicle::RawControls& b) {
  // Picks the value of greater size with its sign, so -0.8 beats 0.5, and a tie goes to the first.
  // Adding the two could exceed full deflection.
  const auto larger = [](float x, float y) { return std::fabs(x) >= std::fabs(y) ? x : y; };
  vehicle::RawControls r;
  r.wheel_degrees = larger(a.wheel_degrees, b.wheel_degrees);
  r.tilt_degrees = larger(a.tilt_degrees, b.tilt_degrees);
  r.joystick_x = larger(a.joystick_x, b.joystick_x);
  r.left = a.left || b.left;
  r.right = a.right || b.right;
  r.gas = std::max(a.gas, b.gas);
  r.brake = std::max(a.brake, b.brake);
  r.push_left = a.push_left || b.push_left;
  r.push_right = a.push_right || b.push_right;
  r.push_gas = a.push_gas || b.push_gas;
  r.push_brake = a.push_brake || b.push_brake;
  return r;
}

}  // namespace render
