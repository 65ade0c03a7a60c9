#pragma once
// The splash's progress bar: fills over the boot's wait in game time, the clock the boot itself
// waits on, so the bar is full as the menu opens (and stands still while an app-open ad pauses
// the application, as the boot does).
#include "engine/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BootProgress : public engine::Component {
 public:
  engine::Image* fill = nullptr;    // its width grows from 0 to `full_width`
  engine::Text* caption = nullptr;  // "Loading 42%"
  float full_width = 0;
  float seconds = 7.5f;

  std::string_view class_name() const override { return "BootProgress"; }
  void reflect(engine::Reflector& r) override;
  void start() override;
  void update() override;

  // 0 at the start of the scene, 1 once `seconds` have passed.
  float progress() const;

 private:
  void show();
  float elapsed_ = 0;
};
