#pragma once
// The level setup of the gameplay scene: switches on the chosen level's group, puts the player's
// truck at that level's start, and a moment later switches the car on.
#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

class gameplay : public engine::Component {
 public:
  // Switched on 0.3 s of game time after the scene starts.
  engine::GameObject* car = nullptr;
  // One group per level, index = level index; all inactive in the scene.
  std::vector<engine::GameObject*> Level;
  // Placed at the level's start.
  engine::GameObject* player = nullptr;

  std::string_view class_name() const override { return "gameplay"; }
  void reflect(engine::Reflector& r) override;
  void start() override;

 private:
  void level();
  engine::Routine Load();
};
