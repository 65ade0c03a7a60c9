#include "engine/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

struct Engine::RoutineEntry {
  RoutineId id;
  const Component* owner;
  Routine routine;
  bool dead = false;
  bool running = false;
};

struct Engine::InvokeEntry {
  const Component* owner;
  std::function<void()> fn;
  Ticks target;
  std::int64_t started_frame;
  bool dead = false;
};

Engine::Engine(std::unique_ptr<PrefStore> prefs, Settings settings, SceneTable scenes)
    : prefs_(std::move(prefs)), settings_(std::move(settings)), scenes_(std::move(scenes)) {
  assert(prefs_ && "the engine needs a saved-state store");
  g_current = this;
  Log::set_clock([this] { return ticks_to_seconds(time_.real_now()); });
}

Engine::~Engine() {
  graveyard_.clear();
  for (auto& r : scene_roots_) r->teardown();
  for (auto& r : survivors_) r->teardown();
  routines_.clear();
  invokes_.clear();
  scene_roots_.clear();
  survivors_.clear();
  Log::set_clock({});
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::current() {
  return g_current;
}

GameObject& Engine::create_object(std::string name) {
  note_hierarchy_change();
  scene_roots_.push_back(std::make_unique<GameObject>(*this, std::move(name), nullptr));
  return *scene_roots_.back();
}

void Engine::instantiate(GameObject& root) {
  if (!root.live()) root.make_live();
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (const auto& r : scene_roots_) out.push_back(r.get());
  for (const auto& r : survivors_) out.push_back(r.get());
  return out;
}

std::vector<Component*> Engine::all_components() const {
  std::vector<Component*> out;
  for_each_component([&out](Component* c) {
    out.push_back(c);
    return true;
  });
  return out;
}

void Engine::refresh_walk() {
  if (walk_version_ == hierarchy_version_) return;
  walk_all_.clear();
  walk_active_.clear();
  walk_active_at_.clear();
  walk_unstarted_ = 0;
  // The same order as all_components(); each object carries whether its parent is active, so no
  // object looks up its ancestors.
  auto walk_tree = [this](GameObject* root) {
    walk_stack_.emplace_back(root, true);
    while (!walk_stack_.empty()) {
      const auto [o, parent_active] = walk_stack_.back();
      walk_stack_.pop_back();
      if (!o->live()) continue;
      const bool active = parent_active && o->active_self();
      for (const auto& c : o->components()) {
        walk_all_.push_back(c.get());
        if (!active || !c->enabled_ || c->destroyed_) continue;
        walk_active_.push_back(c.get());
        walk_active_at_.push_back(static_cast<std::uint32_t>(walk_all_.size() - 1));
        walk_unstarted_ += !c->started_;
      }
      for (std::size_t i = o->child_count(); i > 0; --i)
        walk_stack_.emplace_back(o->child(i - 1), active);
    }
  };
  for (const auto& r : scene_roots_) walk_tree(r.get());
  for (const auto& r : survivors_) walk_tree(r.get());
  walk_version_ = hierarchy_version_;
}

// Calls `fn` on every live component that is active and enabled when its turn comes, in walk
// order: what a fresh walk over a snapshot of the tree taken now would call, hook by hook.
template <class Fn>
void Engine::walk_active(Fn&& fn) {
  if (walk_depth_ > 0) {
    // A walk inside a walk (a scene loaded from a start) must leave the outer one's list alone.
    for (Component* c : all_components())
      if (!c->destroyed_ && c->is_active_and_enabled()) fn(*c);
    return;
  }
  refresh_walk();
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(walk_depth_);
  const std::uint64_t version = hierarchy_version_;
  const std::size_t n = walk_active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    fn(*walk_active_[i]);
    if (hierarchy_version_ == version) continue;
    // A hook changed the tree: the rest of the snapshot is checked one by one, as it stands now.
    for (std::size_t k = walk_active_at_[i] + 1; k < walk_all_.size(); ++k) {
      Component* c = walk_all_[k];
      if (!c->destroyed_ && c->is_active_and_enabled()) fn(*c);
    }
    return;
  }
}

// --- Scenes -------------------------------------------------------------------------------------

void Engine::load_scene(int build_index) {
  const SceneDef* def = scenes_.by_index(build_index);
  if (!def) {
    Log::error("Scene with build index " + std::to_string(build_index) +
               " is not in the scene table");
    return;
  }
  pending_load_ = PendingLoad{def};
  if (!in_frame_) perform_load();
}

void Engine::load_scene(std::string_view name) {
  const SceneDef* def = scenes_.by_name(name);
  if (!def) {
    Log::error("Scene '" + std::string(name) + "' is not in the scene table");
    return;
  }
  pending_load_ = PendingLoad{def};
  if (!in_frame_) perform_load();
}

void Engine::destroy_scene_objects() {
  note_hierarchy_change();
  // Roots marked to survive move out of the scene first; the rest end with it.
  for (auto& r : scene_roots_)
    if (r->survives_loads()) survivors_.push_back(std::move(r));
  std::erase(scene_roots_, nullptr);
  std::vector<std::unique_ptr<GameObject>> dying;
  dying.swap(scene_roots_);
  for (auto& r : dying) r->teardown();
  std::erase_if(routines_, [](const auto& e) { return e->dead && !e->running; });
  std::erase_if(invokes_, [](const auto& e) { return e->dead; });
  if (in_frame_) {
    dying.clear();
  } else {
    for (auto& r : dying) graveyard_.push_back(std::move(r));
  }
}

void Engine::perform_load() {
  const SceneDef* def = pending_load_->def;
  pending_load_.reset();
  destroy_scene_objects();
  active_index_ = def->build_index;
  active_name_ = def->name;
  ++scene_loads_;
  building_ = true;
  def->build(*this);
  building_ = false;
  // Roots that ask to survive (in their awake) stay in this scene's list until the next load.
  const auto roots_now = roots();
  for (GameObject* r : roots_now)
    if (!r->live()) r->make_live();
  // A scene starts the moment it loads: its components' start runs now, not a frame later.
  run_starts();
}

// --- Frames -------------------------------------------------------------------------------------

void Engine::step(Ticks real) {
  graveyard_.clear();
  if (app_.paused_) {
    time_.advance_paused(real);
    for (auto& hook : step_hooks_) hook();
    queue_.drain();
    return;
  }
  frame(real);
}

void Engine::frame(Ticks real) {
  in_frame_ = true;
  time_.advance_frame(real);
  for (auto& hook : step_hooks_) hook();
  queue_.drain();
  if (!app_.paused_) {
    fixed_accumulator_ += time_.frame_game_delta();
    while (fixed_accumulator_ >= kFrameTicks) {
      fixed_accumulator_ -= kFrameTicks;
      // A copy, since a step may add or remove steppers; kept, so it allocates only once.
      steppers_now_.assign(steppers_.begin(), steppers_.end());
      for (FixedStepper* s : steppers_now_)
        s->fixed_step(static_cast<float>(ticks_to_seconds(kFrameTicks)));
    }
    run_starts();
    run_updates();
    run_routines();
  }
  in_frame_ = false;
  if (pending_load_) perform_load();
  if (pause_requested_) {
    pause_requested_ = false;
    set_paused(true);
  }
}

void Engine::run_starts() {
  if (walk_depth_ == 0) {
    refresh_walk();
    // Only a change to the tree can bring a component that has not started into the list.
    if (walk_unstarted_ == 0) return;
  }
  walk_active([](Component& c) {
    if (c.started_ || !c.awoken_) return;
    c.started_ = true;
    c.start();
  });
  if (walk_depth_ == 0 && walk_version_ == hierarchy_version_) {
    walk_unstarted_ = 0;
    for (const Component* c : walk_active_) walk_unstarted_ += !c->started_;
  }
}

void Engine::run_updates() {
  walk_active([](Component& c) {
    if (c.started_) c.update();
  });
}

void Engine::run_routines() {
  // Index loops: routines and invokes started while this runs are appended and wait their turn.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->dead || !e->routine.due(time_)) continue;
    e->running = true;
    e->routine.resume(time_);
    e->running = false;
    if (e->routine.done()) e->dead = true;
  }
  for (std::size_t i = 0; i < invokes_.size(); ++i) {
    InvokeEntry* e = invokes_[i].get();
    if (e->dead || time_.frame_count() <= e->started_frame || time_.game_now() < e->target)
      continue;
    e->dead = true;
    auto fn = std::move(e->fn);
    fn();
  }
  std::erase_if(routines_, [](const auto& e) { return e->dead && !e->running; });
  std::erase_if(invokes_, [](const auto& e) { return e->dead; });
}

void Engine::add_fixed_stepper(FixedStepper* s) {
  steppers_.push_back(s);
}
void Engine::remove_fixed_stepper(FixedStepper* s) {
  std::erase(steppers_, s);
}

// --- Pause --------------------------------------------------------------------------------------

void Engine::set_paused(bool paused) {
  if (app_.paused_ == paused) return;
  if (paused) app_.paused_ = true;
  for (Component* c : all_components())
    if (c->is_active_and_enabled() && c->awoken_) c->on_application_pause(paused);
  if (!paused) app_.paused_ = false;
}

// --- Routines -----------------------------------------------------------------------------------

RoutineId Engine::start_routine(Component& owner, Routine r) {
  if (!r.valid()) return 0;
  if (!owner.game_object().live() || !owner.game_object().active_in_hierarchy()) {
    Log::error("Routine of " + std::string(owner.class_name()) +
               " not started: its object is inactive");
    return 0;
  }
  auto entry =
      std::make_unique<RoutineEntry>(RoutineEntry{next_routine_id_++, &owner, std::move(r)});
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  e->running = true;
  e->routine.resume(time_);
  e->running = false;
  if (e->routine.done()) e->dead = true;
  return e->id;
}

void Engine::stop_routine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) e->dead = true;
}

void Engine::stop_routines_of(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner == &owner) e->dead = true;
}

void Engine::invoke(Component& owner, std::function<void()> fn, float delay) {
  invokes_.push_back(std::make_unique<InvokeEntry>(InvokeEntry{
      &owner, std::move(fn), time_.game_now() + wait_ticks(delay), time_.frame_count()}));
}

void Engine::cancel_invokes_of(const Component& owner) {
  for (auto& e : invokes_)
    if (e->owner == &owner) e->dead = true;
}

}  // namespace engine
