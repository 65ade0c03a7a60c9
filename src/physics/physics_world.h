#pragma once
// The physics of one scene: a Bullet world stepped at the engine's fixed rate of game time (so the
// tiny time scales of pause and level end nearly stop it). Each step: bodies take the poses that
// game code gave their objects, the world advances in substeps, non-finite or runaway states are
// repaired, poses are written back to the objects, and trigger volumes report bodies that came in
// or went out.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "physics/collision_groups.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;

namespace physics {

class Body;
class RigidBody;
class TriggerVolume;

struct WorldConfig {
  engine::Vec3 gravity{0, -9.81f, 0};
  // Bullet steps per engine step; two keep stacked cargo and stiff suspensions calm.
  int substeps = 2;
  // A moving body whose origin leaves this box is handed to its out-of-bounds handler.
  engine::Vec3 bounds_min{-64, -64, -64};
  engine::Vec3 bounds_max{576, 512, 576};
  // Faster bodies are slowed to this (m/s): nothing in the game moves that fast on purpose.
  float max_speed = 100;
};

// Counts of the repairs the world made; tests read them.
struct WorldStats {
  int non_finite_resets = 0;
  int speed_clamps = 0;
  int out_of_bounds = 0;
  int teleports = 0;
};

struct RayHit {
  engine::Vec3 point;
  engine::Vec3 normal;
  float fraction = 0;
  Body* body = nullptr;
};

// Code that acts around every step (vehicles check their state after it).
class StepListener {
 public:
  virtual ~StepListener() = default;
  virtual void before_step(float /*dt*/) {}
  virtual void after_step(float /*dt*/) {}
};

class PhysicsWorld final : public engine::Component, public engine::FixedStepper {
 public:
  explicit PhysicsWorld(WorldConfig config = {});
  ~PhysicsWorld() override;
  std::string_view class_name() const override { return "PhysicsWorld"; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  void fixed_step(float dt) override { step(dt); }
  // One step of `dt` seconds; the engine calls it through fixed_step, tests may call it directly.
  void step(float dt);

  btDiscreteDynamicsWorld& bt() { return *world_; }
  const WorldConfig& config() const { return config_; }
  const WorldStats& stats() const { return stats_; }
  std::int64_t steps() const { return steps_; }

  std::optional<RayHit> raycast(const engine::Vec3& from, const engine::Vec3& to,
                                int mask = kMaskSolid) const;
  // FNV-1a over every simulated rigid body's pose and velocity, in id order.
  std::uint64_t state_hash() const;
  Body* body(std::uint32_t id) const;

  void add_listener(StepListener* l);
  void remove_listener(StepListener* l);

 private:
  friend class Body;
  std::uint32_t attach(Body& b);
  void detach(Body& b);
  void activate(Body& b);
  void deactivate(Body& b);
  static void pre_tick(btDynamicsWorld* w, float dt);
  void sync_in();
  void place_triggers();
  void sense_triggers();
  void repair();
  void sync_out();
  void update_triggers();
  void sort_moving();

  WorldConfig config_;
  WorldStats stats_;
  std::unique_ptr<btDefaultCollisionConfiguration> collision_config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::map<std::uint32_t, Body*> bodies_;
  std::vector<Body*> simulated_;          // bodies in the simulation, by id
  std::vector<RigidBody*> moving_;        // simulated moving bodies, parents before children
  std::vector<TriggerVolume*> triggers_;  // simulated trigger volumes, by id
  std::vector<StepListener*> listeners_;
  // Copies and scratch lists a step works from, kept so that a step allocates nothing.
  struct TriggerEvent {
    std::uint32_t trigger, other;
    bool enter;
  };
  std::vector<StepListener*> listeners_now_;
  std::vector<RigidBody*> moving_now_;
  std::vector<TriggerEvent> events_;
  std::vector<std::uint32_t> entered_, left_;
  std::vector<engine::Component*> notified_;
  // A body came or went since the triggers last looked for the bodies they ride with.
  bool anchors_dirty_ = true;
  // True during the last substep, whose start is where triggers test.
  bool sensing_ = false;
  std::uint32_t next_id_ = 1;
  std::int64_t steps_ = 0;
  bool stepper_registered_ = false;
  bool moving_dirty_ = false;
};

}  // namespace physics
