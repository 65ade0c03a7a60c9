#pragma once
// The boot scene's controller: waits while the ad layer starts, asks for an app-open ad, then
// opens the menu.
#include "engine/component.h"

class loding : public engine::Component {
 public:
  std::string_view class_name() const override { return "loding"; }
  void start() override;

 private:
  engine::Routine LoadingScene();
};
