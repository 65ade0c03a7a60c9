#pragma once
// The ad break that ends a level, one routine for a finish, a time-out and a cargo drop: after a
// first wait the outcome's panel and a loading overlay come up with the large banner, the
// interstitial is asked for a second later, and a second after that the overlay goes and the
// scene is left slowed and muted. What differs between the three outcomes is the descriptor.
#include <functional>

#include "engine/routine.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

struct EndOfLevel {
  // Runs as the routine starts, before the first wait (the finish pays here).
  std::function<void()> at_start = nullptr;
  float first_wait = 0.0f;  // seconds of game time before the panel
  // The component's own fields, read when the routine reaches them, as the scene set them.
  engine::GameObject* const& panel;
  engine::GameObject* const& overlay;
  float end_time_scale = 0.0f;
};

// Waits in game time; start it on the outcome's component, whose routines it runs among.
engine::Routine end_of_level(engine::Component& owner, EndOfLevel level);
