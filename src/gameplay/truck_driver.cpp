/*
 * Passes one frame's input from the installed source to the active truck. The truck is found first
 * because the source needs its state, and the sanitized result goes to the tap and then to the
 * truck.
 */
#include "gameplay/truck_driver.h"

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflect.h"
#include "vehicle/control_shaper.h"
#include "vehicle/mobile_controller.h"
#include "vehicle/truck.h"

void TruckDriver::reflect(engine::Reflector& r) {
  r.field("Vehicle", Vehicle);
  r.op("reset", [this] { reset(); });
}

vehicle::Truck* TruckDriver::truck() const {
  // Searched afresh on each call, so switching trucks needs no notice here. Unset or inactive
  // objects and disabled trucks are passed over.
  for (engine::GameObject* o : Vehicle) {
    if (!o || !o->active_in_hierarchy()) continue;
    if (auto* t = o->get_component<vehicle::Truck>(); t && t->is_active_and_enabled()) return t;
  }
  return nullptr;
}

void TruckDriver::update() {
  if (!source_) return;
  vehicle::Truck* t = truck();
  if (!t) return;
  // Sanitizing comes before the tap, so the tap and the truck receive the same values.
  const vehicle::DriverInput in = vehicle::sanitized(source_(*t, engine().time().delta_time()));
  if (tap_) tap_(in);
  t->set_input(in);
}

void TruckDriver::reset() {
  if (vehicle::Truck* t = truck()) t->request_reset();
}

TruckDriver::Source TruckDriver::phone_controls(std::function<vehicle::RawControls()> read) {
  // The source is copied around as a std::function; the shaper's eased values are shared.
  auto shaper = std::make_shared<vehicle::ControlShaper>();
  return [read = std::move(read), shaper](const vehicle::Truck& truck, float dt) {
    // The mode is read every frame: the mode buttons change it during play.
    return shaper->step(vehicle::MobileController::mode(), read ? read() : vehicle::RawControls{},
                        vehicle::steer_geometry(truck.spec()), truck.speed(), dt);
  };
}
