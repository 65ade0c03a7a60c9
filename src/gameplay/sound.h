#pragma once
// The sound toggle: pauses and resumes all game audio through the engine's global audio pause
// (separate from the volume), showing the face that the next press would undo.
#include "engine/component.h"

namespace engine {
class GameObject;
}

class sound : public engine::Component {
 public:
  // The toggle's two faces.
  engine::GameObject* soundoff = nullptr;
  engine::GameObject* soundon = nullptr;

  std::string_view class_name() const override { return "sound"; }
  void reflect(engine::Reflector& r) override;

  void switching();

 private:
  // True while this toggle holds the game's audio paused; every new scene starts playing.
  bool soundct = false;
};
