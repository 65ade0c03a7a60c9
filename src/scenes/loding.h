#pragma once
// The boot scene's controller: waits while the ad layer starts, asks for an app-open ad, then
// opens the menu.
#include "engine/component.h"

class loding : public engine::Component {
 public:
  // Game seconds from the scene's start to the app-open request, and from there to the menu.
  static constexpr float kAdWaitSeconds = 6.0f;
  static constexpr float kMenuWaitSeconds = 1.5f;
  static constexpr float kBootSeconds = kAdWaitSeconds + kMenuWaitSeconds;

  std::string_view class_name() const override { return "loding"; }
  void start() override;

 private:
  engine::Routine LoadingScene();
};
