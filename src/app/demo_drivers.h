#pragma once
// The drivers the headless demo seats in the player's truck: the autopilot, which follows the
// level's road at the speeds its cargo allows; a key driver, who has only the four driving keys,
// each on or off, and drives through the seat's phone controls exactly as a person at the
// keyboard does; and an aggressive driver, flat out and swinging the wheel from lock to lock, who
// shows what the cargo watch is for.
#include <string_view>

#include "gameplay/truck_driver.h"

namespace vehicle {
class Route;
}

namespace app {

enum class DemoDriver { kAutopilot, kKeys, kAggressive };
// "autopilot", "keys" or "aggressive"; false for anything else.
bool parse_demo_driver(std::string_view text, DemoDriver& out);
std::string_view demo_driver_name(DemoDriver d);

// A fresh driver for one drive of `route` in the truck of garage index `truck_index`. The route
// must outlive the source.
TruckDriver::Source make_demo_driver(DemoDriver kind, const vehicle::Route& route, int truck_index);

}  // namespace app
