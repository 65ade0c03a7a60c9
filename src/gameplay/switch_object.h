#pragma once
// Switches a scene reference on or off; a reference the scene left unset is skipped.
#include "engine/game_object.h"

inline void switch_object(engine::GameObject* o, bool on) {
  if (o) o->set_active(on);
}
