#include "gameplay/truck_driver.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflect.h"
#include "vehicle/mobile_controller.h"
#include "vehicle/truck.h"

void TruckDriver::reflect(engine::Reflector& r) {
  r.field("Vehicle", Vehicle);
  r.op("reset", [this] { reset(); });
}

vehicle::Truck* TruckDriver::truck() const {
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
  t->set_input(source_(*t, engine().time().delta_time()));
}

void TruckDriver::reset() {
  if (vehicle::Truck* t = truck()) t->request_reset();
}

TruckDriver::Source TruckDriver::phone_controls(std::function<vehicle::RawControls()> read) {
  return [read = std::move(read)](const vehicle::Truck&, float) {
    // The mode is read every frame: the mode buttons change it during play.
    return vehicle::map_controls(vehicle::MobileController::mode(),
                                 read ? read() : vehicle::RawControls{});
  };
}
