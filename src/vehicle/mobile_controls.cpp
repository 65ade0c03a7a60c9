/*
 * Shows the steering control that fits the current mode and reports what is held on the controls
 * as raw input. The mode is read again in each update, which then lets a released wheel unwind.
 * Hiding a control or disabling the component clears its hold, so no press outlives the control it
 * was made on. Missing scene objects are tolerated and read as not held.
 */
#include "vehicle/mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "vehicle/mobile_controller.h"

namespace vehicle {
namespace {

engine::HoldControl* control_of(engine::GameObject* o) {
  return o ? o->get_component<engine::HoldControl>() : nullptr;
}

bool holding(engine::GameObject* o) {
  const engine::HoldControl* c = control_of(o);
  return c && c->holding();
}

void show(engine::GameObject* o, bool on) {
  if (!o || o->active_self() == on) return;
  o->set_active(on);
  // A control that goes away lets go of what held it.
  if (!on)
    if (engine::HoldControl* c = control_of(o)) c->held = false;
}

}  // namespace

void MobileControls::reflect(engine::Reflector& r) {
  r.field("SteeringWheel", SteeringWheel);
  r.field("SteerLeft", SteerLeft);
  r.field("SteerRight", SteerRight);
  r.field("TiltGauge", TiltGauge);
  r.field("TiltNeedle", TiltNeedle);
  r.field("Gas", Gas);
  r.field("Brake", Brake);
}

void MobileControls::on_enable() {
  show_mode();
}

void MobileControls::on_disable() {
  // Only the hold is cleared; a turned wheel keeps its angle and unwinds in later updates.
  for (engine::GameObject* o : {SteeringWheel, SteerLeft, SteerRight, Gas, Brake})
    if (engine::HoldControl* c = control_of(o)) c->held = false;
}

// Runs on enable and again in each update, because setting the mode notifies nobody.
void MobileControls::show_mode() {
  const ControllerMode mode = MobileController::mode();
  show(SteeringWheel, mode == ControllerMode::SteeringWheel);
  show(TiltGauge, mode == ControllerMode::Gyroscope);
  const bool buttons = mode == ControllerMode::TouchScreen || mode == ControllerMode::Joystick;
  show(SteerLeft, buttons);
  show(SteerRight, buttons);
}

void MobileControls::update() {
  show_mode();
  // The wheel springs back in real time: a pause does not hold it turned.
  if (engine::HoldControl* w = control_of(SteeringWheel); w && !w->holding())
    w->turn *= std::exp(-kWheelReturnRate * engine().time().real_delta_time());
}

RawControls MobileControls::held() const {
  RawControls r;
  // Hiding the wheel clears its hold but not its turn, so a hidden wheel has to be skipped here or
  // its leftover angle would be reported.
  if (const engine::HoldControl* w = control_of(SteeringWheel);
      w && SteeringWheel->active_in_hierarchy())
    r.wheel_degrees = std::clamp(w->turn, -kWheelLockDegrees, kWheelLockDegrees);
  r.left = holding(SteerLeft);
  r.right = holding(SteerRight);
  r.push_gas = holding(Gas);
  r.push_brake = holding(Brake);
  return r;
}

void MobileControls::show_tilt(float degrees) {
  if (!TiltNeedle) return;
  const engine::GameObject* gauge = TiltNeedle->game_object().parent();
  const engine::Widget* bar = gauge ? gauge->get_component<engine::Image>() : nullptr;
  // Half of the free width, so the needle's edge stops at the bar's end: a bar of 200 and a needle
  // of 20 give 90, and a tilt of 17.5 degrees puts x at 45. Without a bar the needle stays at the
  // centre.
  const float half = bar ? (bar->rect.w - TiltNeedle->rect.w) / 2 : 0;
  const float lean =
      std::isnan(degrees) ? 0.0f : std::clamp(degrees / kTiltFullDegrees, -1.0f, 1.0f);
  TiltNeedle->rect.anchor_x = 0.5f;
  TiltNeedle->rect.x = lean * half;
}

}  // namespace vehicle
