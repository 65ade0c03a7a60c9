#pragma once
// Scene helpers that put the map into a physics world: the terrain collider and a level's finish
// volume. The finish volume senses the truck's body (tagged "comp"); the scene puts the
// level-complete component on the same object.
#include <memory>

#include "engine/game_object.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "vehicle/courses.h"

namespace vehicle {

// A static heightfield; the object's origin is the map's corner (0, 0, 0).
physics::RigidBody& add_terrain(engine::GameObject& object, physics::PhysicsWorld& world,
                                std::shared_ptr<const physics::HeightGrid> grid);

// Places the object on the zone and gives it the zone's trigger volume.
physics::TriggerVolume& add_finish_zone(engine::GameObject& object, physics::PhysicsWorld& world,
                                        const FinishZone& zone);

// World settings that fit the map: bounds a little beyond its edges and under its lowest ground.
physics::WorldConfig map_world_config(const physics::HeightGrid& grid);

}  // namespace vehicle
