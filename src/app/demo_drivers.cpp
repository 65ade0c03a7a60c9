#include "app/demo_drivers.h"

#include <memory>

#include "vehicle/autopilot.h"
#include "vehicle/key_pilot.h"
#include "vehicle/truck.h"

namespace app {
namespace {

// The aggressive driver waits for the truck to settle, then floors it and swings the wheel.
constexpr float kAggressiveDelay = 4.0f;
constexpr float kSwingSeconds = 2.0f;

}  // namespace

bool parse_demo_driver(std::string_view text, DemoDriver& out) {
  if (text == "autopilot") {
    out = DemoDriver::kAutopilot;
  } else if (text == "keys") {
    out = DemoDriver::kKeys;
  } else if (text == "aggressive") {
    out = DemoDriver::kAggressive;
  } else {
    return false;
  }
  return true;
}

std::string_view demo_driver_name(DemoDriver d) {
  switch (d) {
    case DemoDriver::kAutopilot:
      return "autopilot";
    case DemoDriver::kKeys:
      return "key driver";
    case DemoDriver::kAggressive:
      return "aggressive";
  }
  return "?";
}

TruckDriver::Source make_demo_driver(DemoDriver kind, const vehicle::Route& route,
                                     int truck_index) {
  if (kind == DemoDriver::kAggressive) {
    auto elapsed = std::make_shared<float>(0.0f);
    return [elapsed](const vehicle::Truck&, float dt) {
      *elapsed += dt;
      if (*elapsed < kAggressiveDelay) return vehicle::DriverInput{0, 1, 0};
      const bool right = static_cast<int>((*elapsed - kAggressiveDelay) / kSwingSeconds) % 2 == 0;
      return vehicle::DriverInput{right ? 1.0f : -1.0f, 1, 0};
    };
  }
  if (kind == DemoDriver::kKeys) {
    // The keys go into the controls the seat reads, as the window's keyboard puts them there.
    auto pilot = std::make_shared<vehicle::KeyPilot>(route, vehicle::truck_spec(truck_index));
    auto held = std::make_shared<vehicle::RawControls>();
    TruckDriver::Source seat = TruckDriver::phone_controls([held] { return *held; });
    return [pilot, held, seat](const vehicle::Truck& truck, float dt) {
      const engine::Transform& t = truck.game_object().transform();
      *held = {};
      pilot->drive({t.position(), t.forward(), truck.speed()}, dt).apply(*held);
      return seat(truck, dt);
    };
  }
  // The source is copied around as a std::function; the autopilot's state is shared.
  auto pilot = std::make_shared<vehicle::Autopilot>(
      route, vehicle::autopilot_params(vehicle::truck_spec(truck_index)));
  return [pilot](const vehicle::Truck& truck, float dt) {
    const engine::Transform& t = truck.game_object().transform();
    return pilot->drive({t.position(), t.forward(), truck.speed()}, dt);
  };
}

}  // namespace app
