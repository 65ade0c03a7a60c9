#pragma once
// Spins its object about its own z axis at 500 degrees per second of game time, so it slows
// with the time scale like everything else in the world.
#include "engine/component.h"

class move : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 500.0f;

  std::string_view class_name() const override { return "move"; }
  void update() override;
};
