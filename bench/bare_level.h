#pragma once
// A level's physics written straight against Bullet, with nothing of the game's physics layer: the
// same heightfield, the same chassis compound, cargo boxes and raycast vehicle with the same
// masses, frictions, dampings, wheel tuning and collision groups, added in the same order, the
// same solver and the same two substeps per 1/60 s step. It replays, substep by substep, the wheel
// commands the game's truck gave, and applies the truck's drag the way the truck does, so that it
// drives the same route; a state hash taken the game's way shows whether both worlds moved alike.
//
// The recording comes from a run of the game's own level (the physics tests' harness with the
// autopilot driving); only the starting poses and the commands cross over.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "vehicle/driver_input.h"

namespace bench {

struct WheelCommand {
  float engine_force = 0, brake = 0, steering = 0;
};

struct LevelRecording {
  int level = 0, truck = 0;
  int wheels = 0;
  std::vector<vehicle::DriverInput> inputs;  // per step, what the autopilot asked for
  std::vector<WheelCommand> commands;        // per substep, `wheels` of them
  // Every rigid body's world transform as built, in the order the game adds them to the world
  // (terrain, chassis, cargo boxes), and the ids the game hashes the moving ones under.
  std::vector<btTransform> start;
  std::vector<std::uint32_t> ids;
  std::uint64_t final_hash = 0;  // the game's state hash after the last step
  long steps() const { return static_cast<long>(inputs.size()); }
};

// Drives the game's level `level` (0-based) with the autopilot until it finishes, recording; the
// truck is the garage's `truck`, by default the one the physics tests give the level.
LevelRecording record_level(int level, int truck = -1);

class BareLevel {
 public:
  explicit BareLevel(const LevelRecording& rec);
  ~BareLevel();
  // One 1/60 s step; false once the recording has run out.
  bool step();
  // FNV-1a over each moving body's id, pose and velocity, as the game's world hashes them.
  std::uint64_t state_hash() const;

 private:
  class Driver;
  const LevelRecording& rec_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;  // terrain, chassis, boxes
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::unique_ptr<Driver> driver_;
  long step_ = 0;
};

}  // namespace bench
