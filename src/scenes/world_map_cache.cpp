#include "scenes/world_map_cache.h"

namespace scenes {

const vehicle::WorldMap& shared_world_map() {
  // Immutable once built, so sharing it keeps every scene load as a fresh one would be.
  static const vehicle::WorldMap map;
  return map;
}

}  // namespace scenes
