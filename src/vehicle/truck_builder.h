#pragma once
// Builds a truck of the garage on an object: its chassis body, driving model, wheels, the volume
// over the bed and the cargo on it. The object's origin is the truck's: on the ground midway
// between its outer axles, so a truck placed at a level's start settles onto the road.
//
// Tags: the truck's own object is tagged "comp" (a finish volume carrying the level-complete
// component fires on it); every cargo box is tagged "drop" (the volume over the bed, a child named
// "cargodropin" for the cargo-drop component, fires when one leaves it).
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "vehicle/truck.h"

namespace vehicle {

inline constexpr std::string_view kTruckTag = "comp";
inline constexpr std::string_view kCargoTag = "drop";
inline constexpr std::string_view kCargoVolumeName = "cargodropin";

struct TruckParts {
  engine::GameObject* object = nullptr;
  Truck* truck = nullptr;
  physics::RigidBody* chassis = nullptr;
  physics::TriggerVolume* cargo_volume = nullptr;
  std::vector<physics::RigidBody*> cargo;
};

TruckParts build_truck(engine::GameObject& object, physics::PhysicsWorld& world, int truck_index);

}  // namespace vehicle
