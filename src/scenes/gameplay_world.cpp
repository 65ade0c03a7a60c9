#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "gameplay/cargodropin.h"
#include "gameplay/level_complete.h"
#include "gameplay/level_table.h"
#include "gameplay/move.h"
#include "scenes/gameplay_parts.h"
#include "state/keys.h"

// The world of the gameplay scene until the terrain and the driving model arrive: the level
// groups with their finish volumes, the truck rig with its cargo, and the water. The physics
// world gives these objects their colliders; here they carry names, tags and placements.
namespace scenes::gameplay_parts {
namespace {

// The truck's body enters a finish; cargo pieces leave the cargo volume.
constexpr std::string_view kTruckTag = "comp";
constexpr std::string_view kCargoTag = "drop";

// A placeholder finish ahead of each start along its heading, until the level routes exist.
constexpr float kFinishDistance = 150.0f;
constexpr int kCargoPieces = 4;

constexpr std::array<std::string_view, keys::kTruckCount> kTruckNames{
    "Truck_1", "Truck_2", "Truck_3", "Truck_4", "Truck_5",
    "Truck_6", "Truck_7", "Truck_8", "Truck_9"};

void build_levels(engine::Engine& engine, World& w) {
  engine::GameObject& all = engine.create_object("AllLevels");
  w.all_levels = &all;
  for (const levels::LevelStart& start : levels::kStarts) {
    engine::GameObject& group = all.add_child("Level_" + std::to_string(start.index));
    group.set_active(false);
    w.levels.push_back(&group);

    engine::GameObject& finish = group.add_child("Finish");
    const engine::Vec3 ahead = engine::Quat::euler(start.euler).rotate({0, 0, 1});
    finish.transform().set_position(start.position + ahead * kFinishDistance);
    w.finishes.push_back(&finish.add_component<Level_complete>());

    // A beacon spinning over the finish marks it from afar.
    engine::GameObject& beacon = finish.add_child("Beacon");
    beacon.transform().set_local_position({0, 6, 0});
    beacon.add_component<move>();
  }
}

void build_truck(engine::Engine& engine, World& w) {
  engine::GameObject& player = engine.create_object("Player");
  w.player = &player;
  engine::GameObject& car = player.add_child("Car");
  car.set_active(false);
  w.car = &car;

  for (std::string_view name : kTruckNames) {
    engine::GameObject& truck = car.add_child(std::string(name));
    truck.set_tag(std::string(kTruckTag));
    truck.set_active(false);
    w.trucks.push_back(&truck);
  }

  // The cargo volume spans the truck's bed; the cargo rides inside it.
  engine::GameObject& bed = car.add_child("CargoBed");
  bed.transform().set_local_position({0, 2, -2});
  w.cargo_watch = &bed.add_component<cargodropin>();
  w.cargo_bed = &bed;

  engine::GameObject& cargo = car.add_child("Cargo");
  for (int i = 0; i < kCargoPieces; ++i) {
    engine::GameObject& piece = cargo.add_child("Crate_" + std::to_string(i));
    piece.set_tag(std::string(kCargoTag));
    piece.transform().set_local_position(
        {(i % 2) ? 0.6f : -0.6f, 2.0f, -1.2f - 1.4f * static_cast<float>(i / 2)});
  }
}

}  // namespace

World build_world(engine::Engine& engine) {
  World w;
  build_levels(engine, w);
  build_truck(engine, w);
  engine::GameObject& water = engine.create_object("Water");
  water.transform().set_position({256, 8, 256});
  w.water = &water;
  return w;
}

}  // namespace scenes::gameplay_parts
