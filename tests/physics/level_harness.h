#pragma once
// A gameplay-like scene for the physics tests: a world, the map's terrain, a truck of the garage
// at a level's start with its cargo, and the level's finish volume, in a real engine stepped one
// 60 Hz frame at a time. Recorders stand where the outcome components will: on the finish volume
// (contacts that start, with "comp") and on the volume over the bed (contacts that end, with
// "drop").
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/scene_table.h"
#include "engine/settings.h"
#include "physics/physics_world.h"
#include "vehicle/autopilot.h"
#include "vehicle/courses.h"
#include "vehicle/truck_builder.h"
#include "vehicle/world_objects.h"

namespace physics_test {

class ContactRecorder final : public engine::Component {
 public:
  std::string_view class_name() const override { return "ContactRecorder"; }
  void on_trigger_enter(engine::GameObject& other) override { entered.push_back(other.tag()); }
  void on_trigger_exit(engine::GameObject& other) override { left.push_back(other.tag()); }
  int entered_with(std::string_view tag) const { return count(entered, tag); }
  int left_with(std::string_view tag) const { return count(left, tag); }
  std::vector<std::string> entered, left;

 private:
  static int count(const std::vector<std::string>& v, std::string_view tag) {
    int n = 0;
    for (const auto& t : v) n += t == tag;
    return n;
  }
};

// Built once per test binary: the map takes a moment.
inline const vehicle::WorldMap& shared_map() {
  static const vehicle::WorldMap map;
  return map;
}

class LevelHarness {
 public:
  LevelHarness(int level, int truck_index, const vehicle::WorldMap& map = shared_map())
      : level_(level), truck_index_(truck_index), map_(map) {
    engine::SceneTable table;
    table.add({0, "gameplay", [this](engine::Engine& e) { build(e); }});
    engine_ = std::make_unique<engine::Engine>(engine::make_memory_store(),
                                               engine::Settings(schema_), std::move(table));
    engine_->load_scene(0);
  }

  engine::Engine& engine() { return *engine_; }
  physics::PhysicsWorld& world() { return *world_; }
  vehicle::TruckParts& truck() { return parts_; }
  ContactRecorder& finish() { return *finish_; }
  ContactRecorder& bed() { return *bed_; }
  const vehicle::Route& route() const { return map_.route(level_); }
  int level() const { return level_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(engine::kFrameTicks);
  }
  double game_seconds() const { return engine::ticks_to_seconds(engine_->time().game_now()); }
  int boxes_on_bed() const {
    int n = 0;
    for (auto* b : parts_.cargo) n += parts_.cargo_volume->contains(*b);
    return n;
  }
  vehicle::VehiclePose pose() const {
    const engine::Transform& t = parts_.object->transform();
    return {t.position(), t.forward(), parts_.truck->speed()};
  }

 private:
  void build(engine::Engine& e) {
    engine::GameObject& w = e.create_object("Physics");
    world_ = &w.add_component<physics::PhysicsWorld>(vehicle::map_world_config(*map_.terrain()));
    vehicle::add_terrain(e.create_object("Terrain"), *world_, map_.terrain());
    const vehicle::CourseDef& c = vehicle::course(level_);
    engine::GameObject& truck = e.create_object("Truck");
    truck.transform().set_position(c.start);
    truck.transform().set_euler_angles(c.start_euler);
    parts_ = vehicle::build_truck(truck, *world_, truck_index_);
    std::vector<vehicle::Checkpoint> cps;
    for (const auto& [p, h] : map_.checkpoints(level_)) cps.push_back({p, h});
    parts_.truck->set_checkpoints(std::move(cps));
    const vehicle::Lake lake = map_.lake();
    parts_.truck->set_hazard([lake](const engine::Vec3& p) {
      return p.y < lake.surface - 0.5f &&
             std::hypot(p.x - lake.x, p.z - lake.z) < lake.radius * 1.5f;
    });
    bed_ = &parts_.cargo_volume->game_object().add_component<ContactRecorder>();
    engine::GameObject& fin = e.create_object("Finish");
    vehicle::add_finish_zone(fin, *world_, map_.finish(level_));
    finish_ = &fin.add_component<ContactRecorder>();
  }

  int level_, truck_index_;
  const vehicle::WorldMap& map_;
  engine::SettingsSchema schema_;
  std::unique_ptr<engine::Engine> engine_;
  physics::PhysicsWorld* world_ = nullptr;
  vehicle::TruckParts parts_;
  ContactRecorder* finish_ = nullptr;
  ContactRecorder* bed_ = nullptr;
};

}  // namespace physics_test
