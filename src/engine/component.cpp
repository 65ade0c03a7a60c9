/*
 * Turns enable changes into lifecycle hooks and passes routines and invokes to the owning object's
 * engine, with the component as their owner.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

Engine& Component::engine() const {
  return object_->engine();
}

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Precedes the early return so the engine's kept walk list is rebuilt even when no hook runs.
  if (object_) object_->engine().note_hierarchy_change();
  if (!object_ || !object_->live() || !object_->active_in_hierarchy()) return;
  if (on) {
    if (!awoken_) {
      // Set first, so awake() toggling enabled cannot run awake() again.
      awoken_ = true;
      awake();
    }
    on_enable();
  } else if (awoken_) {
    on_disable();
  }
}

bool Component::is_active_and_enabled() const {
  return enabled_ && object_ && object_->live() && object_->active_in_hierarchy();
}

RoutineId Component::start_routine(Routine r) {
  // Needs an attached component, since engine() dereferences object_.
  return engine().start_routine(*this, std::move(r));
}
void Component::stop_routine(RoutineId id) {
  engine().stop_routine(id);
}
void Component::stop_all_routines() {
  engine().stop_routines_of(*this);
}
void Component::invoke(std::function<void()> fn, float delay) {
  engine().invoke(*this, std::move(fn), delay);
}
void Component::cancel_invokes() {
  engine().cancel_invokes_of(*this);
}

}  // namespace engine
