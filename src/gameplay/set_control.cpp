/*
 * Restores two saved choices on awake, the truck and then the control mode, and carries out later
 * mode changes. Steer, Tilt and BothWay share one pattern: each leaves a single mode button on,
 * sets the controller's mode and saves the number that awake maps back to that same method.
 * Restoring a mode therefore takes the same path as choosing it.
 */
#include "gameplay/set_control.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "gameplay/switch_object.h"
#include "state/keys.h"
#include "vehicle/mobile_controller.h"

namespace {
// The garage carousel's trucks, which the scene may leave on.
constexpr std::size_t kCarouselTrucks = 3;
}  // namespace

void SetControl::reflect(engine::Reflector& r) {
  r.field("tillt", tillt);
  r.field("ster", ster);
  r.field("Both", Both);
  r.field("Vehicle", Vehicle);
  r.op("Steer", [this] { Steer(); });
  r.op("Tilt", [this] { Tilt(); });
  r.op("BothWay", [this] { BothWay(); });
}

void SetControl::awake() {
  select_truck();
  const std::int32_t mode = engine().prefs().get_int(keys::kControl);
  if (mode == 0) {
    Steer();
  } else if (mode == 1) {
    Tilt();
  } else if (mode == 2) {
    BothWay();
  } else {
    engine::Log::error("SetControl: Control " + std::to_string(mode) +
                       " is not a control mode; the mode stays as it was");
  }
}

void SetControl::select_truck() {
  // Clears these trucks before the saved one goes on, so no two of them stay visible together. The
  // size test covers a shorter list, and entries from index 3 up are left alone.
  for (std::size_t i = 0; i < kCarouselTrucks && i < Vehicle.size(); ++i)
    switch_object(Vehicle[i], false);
  const std::int32_t car = engine().prefs().get_int(keys::kCar);
  // A saved index with no truck behind it shows none rather than reaching past the list.
  if (car < 0 || static_cast<std::size_t>(car) >= Vehicle.size()) {
    engine::Log::error("SetControl: no truck " + std::to_string(car) + " in Vehicle (" +
                       std::to_string(Vehicle.size()) + " entries); none switched on");
    return;
  }
  switch_object(Vehicle[static_cast<std::size_t>(car)], true);
}

// The button left on belongs to the next mode, not the current one: Steer shows tillt, Tilt shows
// Both and BothWay shows ster, which closes the cycle.
void SetControl::Steer() {
  switch_object(ster, false);
  switch_object(tillt, true);
  switch_object(Both, false);
  vehicle::MobileController::set_mode(vehicle::ControllerMode::SteeringWheel);
  engine().prefs().set_int(keys::kControl, 0);
}

void SetControl::Tilt() {
  switch_object(ster, false);
  switch_object(tillt, false);
  switch_object(Both, true);
  vehicle::MobileController::set_mode(vehicle::ControllerMode::Gyroscope);
  engine().prefs().set_int(keys::kControl, 1);
}

void SetControl::BothWay() {
  vehicle::MobileController::set_mode(vehicle::ControllerMode::TouchScreen);
  switch_object(ster, true);
  switch_object(tillt, false);
  switch_object(Both, false);
  engine().prefs().set_int(keys::kControl, 2);
}
