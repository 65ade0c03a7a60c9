#pragma once
// Hides its own object a set number of real seconds after each activation, so a loading panel
// never stays up, whatever the game's time scale.
#include "engine/component.h"

class OffLoading : public engine::Component {
 public:
  float time = 0.0f;

  std::string_view class_name() const override { return "OffLoading"; }
  void reflect(engine::Reflector& r) override;
  void on_enable() override;

 private:
  engine::Routine OffPannel();
};
