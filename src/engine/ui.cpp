/*
 * Applies user input to widgets: the engine's listener, if there is one, hears of it first, then
 * any value changes, then the widget's callback runs.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

bool Button::press() {
  if (!interactable || !enabled() || !game_object().active_in_hierarchy()) return false;
  if (UiListener* l = engine().ui_listener()) l->pressing(*this);
  if (on_press) on_press();
  return true;
}

bool HoldControl::holding() const {
  return held && enabled() && game_object().active_in_hierarchy();
}

void Slider::set_value(float v) {
  // std::clamp would hand NaN back unchanged, since comparisons with it are false.
  if (std::isnan(v)) v = min_value;
  value_ = std::clamp(v, min_value, max_value);
}

void Slider::slide(float v) {
  // The listener gets the unclamped value, on_change the clamped one.
  if (UiListener* l = engine().ui_listener()) l->sliding(*this, v);
  set_value(v);
  if (on_change) on_change(value_);
}

void InputField::type(const std::string& t) {
  if (UiListener* l = engine().ui_listener()) l->typing(*this, t);
  text = t;
  if (on_change) on_change(text);
}

}  // namespace engine
