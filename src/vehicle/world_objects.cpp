/*
 * Puts the map into the physics world: a ground collider, a finish sensor and world bounds that
 * enclose the terrain.
 */
#include "vehicle/world_objects.h"

namespace vehicle {

physics::RigidBody& add_terrain(engine::GameObject& object, physics::PhysicsWorld& world,
                                std::shared_ptr<const physics::HeightGrid> grid) {
  physics::RigidBodyDesc desc;
  desc.friction = 1.0f;
  return object.add_component<physics::RigidBody>(
      world, physics::Shape::heightfield(std::move(grid)), desc);
}

physics::TriggerVolume& add_finish_zone(engine::GameObject& object, physics::PhysicsWorld& world,
                                        const FinishZone& zone) {
  object.transform().set_position(zone.center);
  object.transform().set_rotation(engine::Quat::euler({0, zone.heading, 0}));
  return object.add_component<physics::TriggerVolume>(world,
                                                      physics::Shape::box(zone.half_extents));
}

physics::WorldConfig map_world_config(const physics::HeightGrid& grid) {
  physics::WorldConfig c;
  constexpr float kMargin = 24;
  // The margin widens the world past each side: a grid at origin 0 that is 500 wide gives x from
  // -24 to 524. Height runs from 30 under the lowest ground to 200 above the highest.
  c.bounds_min = {grid.origin_x() - kMargin, grid.min_height() - 30, grid.origin_z() - kMargin};
  c.bounds_max = {grid.origin_x() + grid.size_x() + kMargin, grid.max_height() + 200,
                  grid.origin_z() + grid.size_z() + kMargin};
  return c;
}

}  // namespace vehicle
