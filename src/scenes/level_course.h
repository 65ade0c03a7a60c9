#pragma once
// Scene content of a level group: when the level controller switches the group on, the trucks
// learn the checkpoints of that level's road, where a truck that came to grief is put back.
#include <vector>

#include "engine/component.h"

namespace vehicle {
class Truck;
class WorldMap;
}  // namespace vehicle

namespace scenes {

class LevelCourse final : public engine::Component {
 public:
  LevelCourse(const vehicle::WorldMap& map, int level, std::vector<vehicle::Truck*> trucks)
      : map_(map), level_(level), trucks_(std::move(trucks)) {}
  std::string_view class_name() const override { return "LevelCourse"; }
  void on_enable() override;
  int level() const { return level_; }

 private:
  const vehicle::WorldMap& map_;
  int level_;
  std::vector<vehicle::Truck*> trucks_;
};

}  // namespace scenes
