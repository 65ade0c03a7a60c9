#pragma once
// A road that winds: its line swings from side to side in bends of a given amplitude and
// wavelength, which cost a careful driver time without needing more of the map. The swing grows
// in after the start and dies out before the end, and backs off where the line itself bends, so
// the two together never bend tighter than a truck takes at a crawl.
#include <vector>

#include "engine/math.h"
#include "vehicle/route.h"

namespace vehicle {

struct Winding {
  float amplitude = 0;    // m to either side at the full swing
  float wavelength = 80;  // m along the line for one swing left and right
  float tightest = 16;    // m: the radius the line's bends and the swing's leave together
};

inline constexpr float kWindingClear = 30;  // m of straight road at either end

// The wound line in the ground plane (y = 0), a sample every spacing of `line`.
std::vector<engine::Vec3> wind(const Route& line, Winding winding);

}  // namespace vehicle
