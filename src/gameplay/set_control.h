#pragma once
// Applies the garage's truck and the menu's control mode when the gameplay scene loads, and lets
// the player cycle the mode with the one visible mode button: steering wheel, tilt, touch buttons.
#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

class SetControl : public engine::Component {
 public:
  // --- Fields, set by the scene: the mode buttons, exactly one visible after any mode operation --
  engine::GameObject* tillt = nullptr;
  engine::GameObject* ster = nullptr;
  engine::GameObject* Both = nullptr;
  // The trucks, index = truck index ("Car").
  std::vector<engine::GameObject*> Vehicle;

  std::string_view class_name() const override { return "SetControl"; }
  void reflect(engine::Reflector& r) override;
  // Runs before any start step of the scene, so the truck and the mode are in place first.
  void awake() override;

  void Steer();
  void Tilt();
  void BothWay();

 private:
  void select_truck();
};
