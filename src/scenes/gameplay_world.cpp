#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "gameplay/cargodropin.h"
#include "gameplay/level_complete.h"
#include "gameplay/level_table.h"
#include "gameplay/move.h"
#include "gameplay/truck_driver.h"
#include "physics/physics_world.h"
#include "scenes/gameplay_parts.h"
#include "scenes/level_course.h"
#include "scenes/world_map_cache.h"
#include "state/keys.h"
#include "vehicle/truck_builder.h"
#include "vehicle/world_objects.h"

// The world of the gameplay scene: the physics world with the map's terrain, the lake, the level
// groups with their finish volumes, and the nine trucks of the garage with their cargo, of which
// the garage's choice is switched on.
namespace scenes::gameplay_parts {
namespace {

constexpr std::array<std::string_view, keys::kTruckCount> kTruckNames{
    "Truck_1", "Truck_2", "Truck_3", "Truck_4", "Truck_5",
    "Truck_6", "Truck_7", "Truck_8", "Truck_9"};

// A truck this far under the water's surface is in the lake, not on its shore.
constexpr float kWaterDepth = 0.5f;
constexpr float kLakeReach = 1.5f;  // of the radius: the basin's shallows count too

void build_levels(engine::Engine& engine, World& w, const vehicle::WorldMap& map,
                  physics::PhysicsWorld& physics, const std::vector<vehicle::Truck*>& trucks) {
  engine::GameObject& all = engine.create_object("AllLevels");
  w.all_levels = &all;
  for (const levels::LevelStart& start : levels::kStarts) {
    engine::GameObject& group = all.add_child("Level_" + std::to_string(start.index));
    group.set_active(false);
    group.add_component<LevelCourse>(map, start.index, trucks);
    w.levels.push_back(&group);

    // The finish volume stands on the road where the level's route ends.
    engine::GameObject& finish = group.add_child("Finish");
    vehicle::add_finish_zone(finish, physics, map.finish(start.index));
    w.finishes.push_back(&finish.add_component<Level_complete>());

    // A beacon spinning over the finish marks it from afar.
    engine::GameObject& beacon = finish.add_child("Beacon");
    beacon.transform().set_local_position({0, 6, 0});
    beacon.add_component<move>();
  }
}

std::vector<vehicle::Truck*> build_trucks(engine::Engine& engine, World& w,
                                          physics::PhysicsWorld& physics) {
  engine::GameObject& player = engine.create_object("Player");
  w.player = &player;
  w.driver = &player.add_component<TruckDriver>();
  engine::GameObject& car = player.add_child("Car");
  car.set_active(false);
  w.car = &car;

  // Every truck is built; only the one switched on enters the physics world.
  const std::int32_t chosen = engine.prefs().get_int(keys::kCar);
  std::vector<vehicle::Truck*> models;
  for (std::size_t i = 0; i < kTruckNames.size(); ++i) {
    engine::GameObject& truck = car.add_child(std::string(kTruckNames[i]));
    truck.set_active(false);
    const vehicle::TruckParts parts = vehicle::build_truck(truck, physics, static_cast<int>(i));
    w.trucks.push_back(&truck);
    models.push_back(parts.truck);
    engine::GameObject& bed = parts.cargo_volume->game_object();
    w.cargo_watches.push_back(&bed.add_component<cargodropin>());
    if (static_cast<std::size_t>(chosen) == i) w.cargo_bed = &bed;
  }
  w.driver->Vehicle = w.trucks;
  return models;
}

void build_water(engine::Engine& engine, World& w, const vehicle::WorldMap& map,
                 const std::vector<vehicle::Truck*>& trucks) {
  const vehicle::Lake lake = map.lake();
  engine::GameObject& water = engine.create_object("Water");
  water.transform().set_position({lake.x, lake.surface, lake.z});
  w.water = &water;
  // A truck that drives into the lake is stuck there, and is put back on the road.
  engine::GameObject* wp = &water;
  for (vehicle::Truck* t : trucks)
    t->set_hazard([wp, lake](const engine::Vec3& p) {
      return wp->active_in_hierarchy() && p.y < lake.surface - kWaterDepth &&
             std::hypot(p.x - lake.x, p.z - lake.z) < lake.radius * kLakeReach;
    });
}

}  // namespace

World build_world(engine::Engine& engine) {
  const vehicle::WorldMap& map = shared_world_map();
  World w;
  w.map = &map;
  engine::GameObject& world_object = engine.create_object("Physics");
  auto& physics =
      world_object.add_component<physics::PhysicsWorld>(vehicle::map_world_config(*map.terrain()));
  w.physics = &physics;
  vehicle::add_terrain(engine.create_object("Terrain"), physics, map.terrain());

  const std::vector<vehicle::Truck*> trucks = build_trucks(engine, w, physics);
  build_levels(engine, w, map, physics, trucks);
  build_water(engine, w, map, trucks);
  return w;
}

}  // namespace scenes::gameplay_parts
