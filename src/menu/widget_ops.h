#pragma once
// Small steps the menu controllers apply to the objects the scene hands them. A missing object or
// widget is a fault of the scene: it asserts, and in a release build the step does nothing.
#include <cassert>
#include <string>

#include "engine/game_object.h"
#include "engine/ui.h"

namespace menu_widgets {

inline void set_active(engine::GameObject* o, bool on) {
  assert(o && "menu object not set in the scene");
  if (o) o->set_active(on);
}

inline engine::Button* button_of(engine::GameObject* o) {
  assert(o && "menu object not set in the scene");
  engine::Button* b = o ? o->get_component<engine::Button>() : nullptr;
  assert(b && "menu object has no button");
  return b;
}

inline void set_interactable(engine::GameObject* o, bool on) {
  if (engine::Button* b = button_of(o)) b->interactable = on;
}

inline void set_text(engine::Text* t, std::string text) {
  assert(t && "menu label not set in the scene");
  if (t) t->text = std::move(text);
}

}  // namespace menu_widgets
