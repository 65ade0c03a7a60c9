/*
 * Each time the component is enabled, it rebuilds its level's checkpoint list from the map and
 * gives every truck that same list.
 */
#include "scenes/level_course.h"

#include "vehicle/courses.h"
#include "vehicle/truck.h"

namespace scenes {

void LevelCourse::on_enable() {
  std::vector<vehicle::Checkpoint> checkpoints;
  for (const auto& [position, heading] : map_.checkpoints(level_))
    checkpoints.push_back({position, heading});
  for (vehicle::Truck* t : trucks_) t->set_checkpoints(checkpoints);
}

}  // namespace scenes
