#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace engine {

bool Button::press() {
  if (!interactable || !enabled() || !game_object().active_in_hierarchy()) return false;
  if (on_press) on_press();
  return true;
}

bool HoldControl::holding() const {
  return held && enabled() && game_object().active_in_hierarchy();
}

void Slider::set_value(float v) {
  if (std::isnan(v)) v = min_value;
  value_ = std::clamp(v, min_value, max_value);
}

void Slider::slide(float v) {
  set_value(v);
  if (on_change) on_change(value_);
}

void InputField::type(const std::string& t) {
  text = t;
  if (on_change) on_change(text);
}

}  // namespace engine
