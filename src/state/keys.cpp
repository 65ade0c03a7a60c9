/*
 * Builds a truck's ownership key; its range is checked only where asserts are compiled in.
 */
#include "state/keys.h"

#include <cassert>

namespace keys {

std::string truck_owned(int truck) {
  assert(truck >= 1 && truck <= 8 && "only trucks 1 to 8 have an ownership key");
  return "R" + std::to_string(truck + 1) + "_Buy";
}

}  // namespace keys
