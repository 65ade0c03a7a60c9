#include "render/drive_controls.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "render/ui_painter.h"

namespace render {
namespace {

constexpr float kWheelReturnRate = 6.0f;
// Tilt: the pointer this fraction of the half-width off centre tilts the phone fully.
constexpr float kTiltFullAt = 0.7f;

float axis_value(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

float pointer_angle(float x, float y, float cx, float cy) {
  return std::atan2(x - cx, cy - y) * engine::kRadToDeg;
}

PixelRect scaled(const PixelRect& r, const CanvasView& v) { return v.to_pixels(r.x, r.y, r.w, r.h); }

ImVec2 lo(const PixelRect& r) { return {r.x, r.y}; }
ImVec2 hi(const PixelRect& r) { return {r.x + r.w, r.y + r.h}; }

}  // namespace

SteerStyle steer_style(vehicle::ControllerMode mode) {
  switch (mode) {
    case vehicle::ControllerMode::SteeringWheel: return SteerStyle::kWheel;
    case vehicle::ControllerMode::Gyroscope: return SteerStyle::kTilt;
    default: return SteerStyle::kButtons;
  }
}

ControlLayout control_layout(const CanvasView& view) {
  // Above the mode button in the bottom-left corner; pedals in the bottom-right.
  const float w = view.width(), h = view.height();
  return {170, h - 250, 110,
          {30, h - 250, 120, 120},
          {170, h - 250, 120, 120},
          {w - 300, h - 190, 120, 160},
          {w - 160, h - 220, 130, 190}};
}

void DriveControls::key(SDL_Keycode key, bool down) {
  std::optional<vehicle::DriveKey> k;
  switch (key) {
    case SDLK_LEFT: case SDLK_a: k = vehicle::DriveKey::kLeft; break;
    case SDLK_RIGHT: case SDLK_d: k = vehicle::DriveKey::kRight; break;
    case SDLK_UP: case SDLK_w: k = vehicle::DriveKey::kGas; break;
    case SDLK_DOWN: case SDLK_s: case SDLK_SPACE: k = vehicle::DriveKey::kBrake; break;
    default: return;
  }
  if (down) keys_.press(*k);
  else keys_.release(*k);
}

void DriveControls::pad_axis(SDL_GameControllerAxis axis, Sint16 value) {
  const float v = axis_value(value);
  switch (axis) {
    // The seat keeps the stick's value past its dead zone.
    case SDL_CONTROLLER_AXIS_LEFTX: pad_steer_ = v; break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad_gas_ = std::max(0.0f, v); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad_brake_ = std::max(0.0f, v); break;
    default: break;
  }
}

bool DriveControls::pointer_down(float x, float y, const CanvasView& view, vehicle::ControllerMode mode) {
  const ControlLayout l = control_layout(view);
  const SteerStyle style = steer_style(mode);
  const float s = view.scale();
  if (style == SteerStyle::kWheel) {
    const float dx = x - l.wheel_x * s, dy = y - l.wheel_y * s, r = l.wheel_radius * s;
    if (dx * dx + dy * dy <= r * r) {
      held_ = Held::kWheel;
      grab_angle_ = pointer_angle(x, y, l.wheel_x * s, l.wheel_y * s);
      return true;
    }
  }
  const std::tuple<bool, PixelRect, Held> pads[] = {
      {style == SteerStyle::kButtons, l.left, Held::kLeft},
      {style == SteerStyle::kButtons, l.right, Held::kRight},
      {true, l.brake, Held::kBrake},
      {true, l.gas, Held::kGas},
  };
  for (const auto& [shown, rect, which] : pads)
    if (shown && scaled(rect, view).contains(x, y)) {
      held_ = which;
      return true;
    }
  pointer_move(x, y, view);
  return false;
}

void DriveControls::pointer_move(float x, float y, const CanvasView& view) {
  if (held_ == Held::kNone) {
    // The tilt follows the pointer only while it holds nothing, so reaching for a pedal does not
    // tip the phone.
    pointer_x_ = x;
    pointer_in_ = true;
    return;
  }
  if (held_ != Held::kWheel) return;
  const ControlLayout l = control_layout(view);
  const float s = view.scale();
  // Turned step by step, so the wheel can go past half a turn to its lock.
  const float angle = pointer_angle(x, y, l.wheel_x * s, l.wheel_y * s);
  float delta = angle - grab_angle_;
  while (delta > 180) delta -= 360;
  while (delta < -180) delta += 360;
  grab_angle_ = angle;
  wheel_angle_ = std::clamp(wheel_angle_ + delta, -vehicle::kWheelLockDegrees, vehicle::kWheelLockDegrees);
}

void DriveControls::pointer_up() { held_ = Held::kNone; }

void DriveControls::advance(float real_seconds) {
  if (held_ != Held::kWheel) wheel_angle_ *= std::exp(-kWheelReturnRate * real_seconds);
}

void DriveControls::release_all() {
  keys_.release_all();
  held_ = Held::kNone;
  pointer_in_ = false;
}

vehicle::RawControls DriveControls::raw(const CanvasView& view) const {
  vehicle::RawControls r;
  r.wheel_degrees = wheel_angle_;
  if (pointer_in_) {
    const float half = static_cast<float>(view.window_w()) / 2;
    r.tilt_degrees = std::clamp((pointer_x_ - half) / (half * kTiltFullAt) * vehicle::kTiltFullDegrees, -90.0f, 90.0f);
  }
  // The stick steers as it is held; keys and on-screen buttons are pushes, eased by the seat.
  r.joystick_x = pad_steer_;
  r.left = held_ == Held::kLeft;
  r.right = held_ == Held::kRight;
  r.gas = pad_gas_;
  r.brake = pad_brake_;
  r.push_gas = held_ == Held::kGas;
  r.push_brake = held_ == Held::kBrake;
  keys_.apply(r);
  return r;
}

void DriveControls::draw(ImDrawList& dl, const Fonts& fonts, const CanvasView& view, vehicle::ControllerMode mode) const {
  const ControlLayout l = control_layout(view);
  const SteerStyle style = steer_style(mode);
  const vehicle::RawControls now = raw(view);
  const float s = view.scale();
  const ImU32 face = IM_COL32(20, 20, 24, 150), rim = IM_COL32(240, 240, 240, 200), text = IM_COL32(255, 255, 255, 230);
  if (style == SteerStyle::kWheel) {
    const ImVec2 c{l.wheel_x * s, l.wheel_y * s};
    const float r = l.wheel_radius * s;
    dl.AddCircleFilled(c, r, face, 40);
    dl.AddCircle(c, r, rim, 40, 10 * s);
    for (float spoke : {0.0f, 120.0f, 240.0f}) {
      const float a = (spoke + now.wheel_degrees) * engine::kDegToRad;
      dl.AddLine(c, {c.x + std::sin(a) * r, c.y - std::cos(a) * r}, rim, 8 * s);
    }
    dl.AddCircleFilled(c, r * 0.18f, rim);
  } else if (style == SteerStyle::kTilt) {
    const PixelRect bar{l.left.x * s, (l.left.y + 40) * s, (l.right.x + l.right.w - l.left.x) * s, 40 * s};
    dl.AddRectFilled(lo(bar), hi(bar), face, 8 * s);
    const float lean = std::clamp(now.tilt_degrees / vehicle::kTiltFullDegrees, -1.0f, 1.0f);
    const float cx = bar.x + bar.w / 2 + lean * bar.w / 2;
    dl.AddRectFilled({cx - 8 * s, bar.y}, {cx + 8 * s, bar.y + bar.h}, rim, 4 * s);
    draw_text_centred(dl, fonts, {bar.x, bar.y - 36 * s, bar.w, 32 * s}, "TILT", 24 * s, text);
  } else {
    for (const auto& [r, label, held] : {std::tuple{l.left, "<", Held::kLeft}, std::tuple{l.right, ">", Held::kRight}}) {
      const PixelRect p = scaled(r, view);
      const bool on = held == Held::kLeft ? now.left || now.push_left : now.right || now.push_right;
      dl.AddRectFilled(lo(p), hi(p), on ? IM_COL32(240, 160, 30, 200) : face, 16 * s);
      draw_text_centred(dl, fonts, p, label, 64 * s, text);
    }
  }
  const PixelRect brake = scaled(l.brake, view), gas = scaled(l.gas, view);
  dl.AddRectFilled(lo(brake), hi(brake), now.brake > 0 || now.push_brake ? IM_COL32(200, 60, 50, 220) : face, 12 * s);
  draw_text_centred(dl, fonts, brake, "BRAKE", 26 * s, text);
  dl.AddRectFilled(lo(gas), hi(gas), now.gas > 0 || now.push_gas ? IM_COL32(60, 180, 70, 220) : face, 12 * s);
  draw_text_centred(dl, fonts, gas, "GAS", 30 * s, text);
}

}  // namespace render
