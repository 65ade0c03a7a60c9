#pragma once
// The cargo watch: when a cargo piece (tag "drop") leaves this volume the level fails, with the
// fail panel and an interstitial, and the scene is left slowed to a near stop and muted.
#include "engine/component.h"

namespace engine {
class GameObject;
}

class cargodropin : public engine::Component {
 public:
  // --- Fields, set by the scene -----------------------------------------------------------------
  engine::GameObject* AllLevels = nullptr;  // switched off at a drop
  engine::GameObject* water = nullptr;      // switched off at a drop
  engine::GameObject* time = nullptr;       // switched off at a drop
  engine::GameObject* failpanel = nullptr;
  engine::GameObject* loadingads = nullptr;  // overlay while the interstitial is asked for

  std::string_view class_name() const override { return "cargodropin"; }
  void reflect(engine::Reflector& r) override;
  void start() override;
  void on_trigger_exit(engine::GameObject& other) override;

 private:
  engine::Routine loading();

  // True until the drop has fired.
  bool Flag = true;
};
