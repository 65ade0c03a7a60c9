#pragma once
// A truck's driving model on a Bullet raycast vehicle: the chassis is the RigidBody on the same
// object; this component adds the wheels, applies the driver's input through the gearbox, governor,
// brakes and steering every substep, adds air and rolling resistance, and recovers the truck when
// it comes to grief: on its side or roof (or in the water) for a few seconds, or off the map, it is
// put back on the road at the last checkpoint it reached, which costs the player that time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "physics/physics_world.h"
#include "vehicle/driver_input.h"
#include "vehicle/drivetrain.h"
#include "vehicle/truck_geometry.h"
#include "vehicle/truck_spec.h"

class btRaycastVehicle;
struct btVehicleRaycaster;
class btActionInterface;

namespace physics {
class RigidBody;
class TriggerVolume;
}  // namespace physics

namespace vehicle {

struct Checkpoint {
  engine::Vec3 position;  // on the road surface
  float heading = 0;      // degrees about y
};

class Truck final : public engine::Component, public physics::StepListener {
 public:
  Truck(physics::PhysicsWorld& world, const TruckSpec& spec);
  ~Truck() override;
  std::string_view class_name() const override { return "Truck"; }

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  void set_input(const DriverInput& in) { input_ = sanitized(in); }
  const DriverInput& input() const { return input_; }
  const TruckSpec& spec() const { return spec_; }
  physics::RigidBody* chassis() const { return chassis_; }
  const btRaycastVehicle* raycast_vehicle() const { return vehicle_.get(); }

  // Velocity along the truck's forward axis, m/s (negative backing up).
  float speed() const;
  int gear() const { return drive_state_.gear; }
  // Read by the engine sound: the gearbox it shifts and whether a shift is under way.
  const DrivetrainSpec& drivetrain() const { return drivetrain_; }
  bool shifting() const { return drive_state_.shift_left > 0; }
  bool upside_down() const;
  int wheels_on_ground() const;
  float steer_angle() const { return steer_; }  // radians, + right

  // The cargo that rides along when the truck is reset, and the volume over the bed.
  void set_cargo(std::vector<physics::RigidBody*> boxes, physics::TriggerVolume* volume);
  const std::vector<physics::RigidBody*>& cargo() const { return cargo_; }
  const physics::TriggerVolume* cargo_volume() const { return cargo_volume_; }
  void set_checkpoints(std::vector<Checkpoint> checkpoints);
  // Places where the truck cannot go on (the lake): there it counts as stuck.
  void set_hazard(std::function<bool(const engine::Vec3&)> hazard) { hazard_ = std::move(hazard); }
  int checkpoint_reached() const { return reached_; }

  // The reset control: back on the road at the last checkpoint after kResetDelay seconds.
  void request_reset();
  bool resetting() const { return reset_left_ > 0; }
  int resets() const { return resets_; }

  static constexpr float kStuckSeconds = 3.0f;
  static constexpr float kResetDelay = 1.5f;
  static constexpr float kHoldSeconds = 1.0f;

 private:
  class Action;
  void before_step(float dt) override;
  void after_step(float dt) override;
  void drive(float dt);
  void reset_now();
  void update_wheel_objects();

  physics::PhysicsWorld* world_;
  const TruckSpec& spec_;
  DrivetrainSpec drivetrain_;
  DrivetrainState drive_state_;
  DriverInput input_;
  physics::RigidBody* chassis_ = nullptr;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::unique_ptr<Action> action_;
  bool registered_ = false;

  // The wheels' mounts, worked out once: the driving model reads them every substep.
  std::vector<WheelMount> mounts_;
  std::vector<engine::GameObject*> wheel_objects_;
  std::vector<physics::RigidBody*> cargo_;
  physics::TriggerVolume* cargo_volume_ = nullptr;
  std::vector<Checkpoint> checkpoints_;
  std::function<bool(const engine::Vec3&)> hazard_;
  Checkpoint spawn_;
  bool have_spawn_ = false;
  int reached_ = -1;
  float steer_ = 0;
  float stuck_ = 0;
  float reset_left_ = 0;
  float hold_left_ = 0;
  int resets_ = 0;
};

}  // namespace vehicle
