#pragma once
// The runtime that owns the objects of the running scene and of the survivors, and runs frames:
// drain the main-thread queue, fixed physics steps and trigger calls, start, update, due routines
// and invokes, then a pending scene load. While the application is paused no frame runs; posted
// actions still run as they arrive.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/main_thread_queue.h"
#include "engine/prefs.h"
#include "engine/scene_table.h"
#include "engine/settings.h"
#include "engine/time.h"

namespace engine {

class UiListener;

// Something stepped at the fixed 60 Hz rate of game time (the physics world).
class FixedStepper {
 public:
  virtual ~FixedStepper() = default;
  virtual void fixed_step(float dt) = 0;
};

class Engine {
 public:
  Engine(std::unique_ptr<PrefStore> prefs, Settings settings, SceneTable scenes);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process, for class-wide game code that has no object to ask.
  static Engine* current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Audio& audio() { return audio_; }
  Application& app() { return app_; }
  PrefStore& prefs() { return *prefs_; }
  const Settings& settings() const { return settings_; }
  Settings& mutable_settings() { return settings_; }
  MainThreadQueue& queue() { return queue_; }
  const SceneTable& scene_table() const { return scenes_; }

  // --- Objects --------------------------------------------------------------------------------
  // A new root object of the current scene. During a scene build it becomes live with the scene;
  // otherwise call instantiate() once its components are attached.
  GameObject& create_object(std::string name);
  void instantiate(GameObject& root);
  // Every root object: the current scene's, then the survivors'.
  std::vector<GameObject*> roots() const;
  // Every component of live objects, depth-first in scene order (survivors last).
  std::vector<Component*> all_components() const;
  // Calls `fn` on each component in all_components() order, building no list, until it returns
  // false.
  template <class Fn>
  void for_each_component(Fn&& fn) const {
    for (const auto& r : scene_roots_)
      if (!visit_components(*r, fn)) return;
    for (const auto& r : survivors_)
      if (!visit_components(*r, fn)) return;
  }
  // Called for every component right before its first awake (the scenario runner applies its
  // settings there).
  void set_component_configurer(std::function<void(Component&)> fn) { configurer_ = std::move(fn); }
  // Told of the user's presses, typing and slides on widgets (ui.h); null: nobody listens.
  void set_ui_listener(UiListener* listener) { ui_listener_ = listener; }
  UiListener* ui_listener() const { return ui_listener_; }

  // --- Scenes ---------------------------------------------------------------------------------
  // Loads happen at the end of the current frame (at once when no frame is running).
  void load_scene(int build_index);
  void load_scene(std::string_view name);
  int active_scene_index() const { return active_index_; }
  const std::string& active_scene_name() const { return active_name_; }
  bool load_pending() const { return pending_load_.has_value(); }
  // Scenes loaded so far: a front end tells from it that a step ended in a load, whose new scene
  // has not run a frame yet.
  std::uint64_t scene_loads() const { return scene_loads_; }

  // --- Frames ---------------------------------------------------------------------------------
  // One step of `real` ticks of the wall clock: a frame, or while paused only the clocks and the
  // queue move.
  void step(Ticks real);
  void add_fixed_stepper(FixedStepper* s);
  void remove_fixed_stepper(FixedStepper* s);
  // Runs at the start of every step, paused or not, before the queue drains (the ads simulator
  // delivers its due completions here).
  void add_step_hook(std::function<void()> fn) { step_hooks_.push_back(std::move(fn)); }

  // --- Pause ----------------------------------------------------------------------------------
  // Pausing notifies every component (true); resuming notifies (false), then frames run again.
  void set_paused(bool paused);
  void pause_at_end_of_frame() { pause_requested_ = true; }
  bool paused() const { return app_.paused_; }

  // --- Routines (through Component) -----------------------------------------------------------
  RoutineId start_routine(Component& owner, Routine r);
  void stop_routine(RoutineId id);
  void stop_routines_of(const Component& owner);
  void invoke(Component& owner, std::function<void()> fn, float delay);
  void cancel_invokes_of(const Component& owner);

  // Internal: called by GameObject when a component becomes live.
  void configure(Component& c) {
    if (configurer_) configurer_(c);
  }
  bool building() const { return building_; }
  // Internal: objects and components call this on every change to the tree, an activation or an
  // enable, so the frame's kept walk list is rebuilt before it is next used.
  void note_hierarchy_change() { ++hierarchy_version_; }
  // Internal: orders changes to transforms, so a kept world pose knows whether it still holds.
  std::uint64_t next_transform_tick() { return ++transform_clock_; }
  std::uint64_t transform_clock() const { return transform_clock_; }

 private:
  struct RoutineEntry;
  struct InvokeEntry;
  void frame(Ticks real);
  void run_starts();
  void run_updates();
  void run_routines();
  void refresh_walk();
  template <class Fn>
  void walk_active(Fn&& fn);
  template <class Fn>
  static bool visit_components(const GameObject& o, Fn& fn) {
    if (!o.live()) return true;
    for (const auto& c : o.components())
      if (!fn(c.get())) return false;
    for (std::size_t i = 0; i < o.child_count(); ++i)
      if (!visit_components(*o.child(i), fn)) return false;
    return true;
  }
  void perform_load();
  void destroy_scene_objects();

  std::unique_ptr<PrefStore> prefs_;
  Settings settings_;
  SceneTable scenes_;
  Time time_;
  Audio audio_;
  Application app_;
  MainThreadQueue queue_;

  std::vector<std::unique_ptr<GameObject>> scene_roots_;
  // Objects of an unloaded scene, torn down but kept in memory until the next step: a load
  // requested between frames (a press from a test) must not free the caller under its feet.
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<GameObject>> survivors_;
  std::function<void(Component&)> configurer_;
  UiListener* ui_listener_ = nullptr;
  std::vector<std::function<void()>> step_hooks_;
  std::vector<FixedStepper*> steppers_;
  std::vector<FixedStepper*> steppers_now_;
  Ticks fixed_accumulator_ = 0;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  RoutineId next_routine_id_ = 1;

  // Every live component in walk order, the active and enabled ones among them (with their places
  // in the first list), as of walk_version_; kept between frames so a steady frame allocates
  // nothing and walks no tree.
  std::vector<Component*> walk_all_;
  std::vector<Component*> walk_active_;
  std::vector<std::uint32_t> walk_active_at_;
  std::vector<std::pair<GameObject*, bool>> walk_stack_;
  std::uint64_t hierarchy_version_ = 1;
  std::uint64_t transform_clock_ = 1;
  std::uint64_t walk_version_ = 0;
  std::size_t walk_unstarted_ = 0;
  int walk_depth_ = 0;

  struct PendingLoad {
    const SceneDef* def;
  };
  std::optional<PendingLoad> pending_load_;
  int active_index_ = -1;
  std::string active_name_;
  std::uint64_t scene_loads_ = 0;
  bool in_frame_ = false;
  bool building_ = false;
  bool pause_requested_ = false;
};

}  // namespace engine
