/*
 * Finds scenes by linear search, the first match winning; a later add() may invalidate the
 * returned pointer.
 */
#include "engine/scene_table.h"

namespace engine {

const SceneDef* SceneTable::by_index(int index) const {
  for (const auto& s : scenes_)
    if (s.build_index == index) return &s;
  return nullptr;
}

const SceneDef* SceneTable::by_name(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace engine
