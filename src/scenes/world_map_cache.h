#pragma once
// The map of the gameplay scene, built once per process on first use and shared by every load of
// the scene after it: building it takes a noticeable moment, and it never changes once built.
#include "vehicle/courses.h"

namespace scenes {

const vehicle::WorldMap& shared_world_map();

}  // namespace scenes
