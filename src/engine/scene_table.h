#pragma once
// The scenes the program can load, by build index and by name. A builder creates a scene's
// objects; the engine makes them live once the builder returns.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct SceneDef {
  int build_index = 0;
  std::string name;
  std::function<void(Engine&)> build;
};

class SceneTable {
 public:
  void add(SceneDef def) { scenes_.push_back(std::move(def)); }
  const SceneDef* by_index(int index) const;
  const SceneDef* by_name(std::string_view name) const;
  const std::vector<SceneDef>& all() const { return scenes_; }

 private:
  std::vector<SceneDef> scenes_;
};

}  // namespace engine
