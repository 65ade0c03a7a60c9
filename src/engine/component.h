#pragma once
// The base of every behaviour attached to an object. The engine calls the hooks in this order:
// awake (once, when the object is first active), on_enable (each activation), start (once,
// before the first update), update (each frame while active and enabled), on_disable.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/routine.h"

namespace engine {

class Engine;
class GameObject;
class Reflector;

using RoutineId = std::uint64_t;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The class name as the scenario runner and the logs name it ("MianMenu").
  virtual std::string_view class_name() const = 0;
  // Lists the fields and operations a scenario can reach; the base lists none.
  virtual void reflect(Reflector&) {}

  GameObject& game_object() const { return *object_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool is_active_and_enabled() const;

  // Runs `r` now until its first wait; the engine resumes it each frame its wait is over.
  // Routines end when the object becomes inactive and are not resumed on reactivation.
  RoutineId start_routine(Routine r);
  void stop_routine(RoutineId id);
  void stop_all_routines();
  // Calls `fn` once after `delay` seconds of game time (while the component lives).
  void invoke(std::function<void()> fn, float delay);
  void cancel_invokes();

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(GameObject& /*other*/) {}
  virtual void on_trigger_exit(GameObject& /*other*/) {}
  virtual void on_application_pause(bool /*paused*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
