#pragma once
// How the load is doing, for the player's display: the boxes still on the bed, and whether one of
// them is sliding toward the bed's edge, which is when a careful driver eases off.
#include "vehicle/truck.h"

namespace vehicle {

struct CargoReport {
  int on_bed = 0;
  int total = 0;
  bool sliding = false;  // a box on the bed moves toward its nearer edge
};

// Speed (m/s) relative to the bed, toward the nearer edge, from which a box counts as sliding.
inline constexpr float kSlideSpeed = 0.35f;

CargoReport cargo_report(const Truck& truck);

}  // namespace vehicle
