/*
 * Drives the truck by wrapping a Bullet raycast vehicle around its chassis body and bringing it
 * back after an accident. awake builds the vehicle and on_enable registers with the world, after
 * which Bullet calls drive in every substep through Action, turning input into wheel forces,
 * brakes and steering. after_step then tracks checkpoints, runs the timers and moves the wheel
 * objects. Both meet in reset_left_ and hold_left_: while either is above zero, drive ignores the
 * driver and parks the truck.
 */
#include "vehicle/truck.h"

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "physics/bullet_math.h"
#include "physics/collision_groups.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "vehicle/truck_geometry.h"

namespace vehicle {
namespace {

using engine::Quat;
using engine::Vec3;
using physics::from_bt;
using physics::to_bt;

constexpr float kGravity = 9.81f;
constexpr float kSteerRate = 1.6f;   // rad/s the steering turns
constexpr float kUpsideDown = 0.3f;  // up axis' height below which the truck is on its side
// In m/s: a truck sliding faster than this on its side is still moving and does not yet count as
// stuck.
constexpr float kStuckSpeed = 4.0f;
constexpr float kCheckpointRadius = 14.0f;
// Metres above the checkpoint at which a reset truck appears, so its wheels start clear of the
// road and it drops onto its springs.
constexpr float kResetDrop = 0.4f;

// Wheel rays meet the ground and other bodies, never the truck itself or a trigger volume.
struct WheelRaycaster final : btVehicleRaycaster {
  WheelRaycaster(btDynamicsWorld& w, const btCollisionObject& self) : world(w), chassis(self) {}
  // Bullet calls this for each wheel. A null return means the wheel hangs in the air; otherwise
  // the hit point, unit normal and fraction along the ray place the wheel.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
          : ClosestRayResultCallback(a, b), self(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The ray starts at a mount on the chassis, so without this test it could hit the truck's
        // own boxes and report them as ground.
        if (proxy->m_clientObject == self) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self;
    };
    Callback cb(from, to, &chassis);
    cb.m_collisionFilterGroup = physics::kGroupDynamic;
    cb.m_collisionFilterMask = physics::kMaskSolid;
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }
  btDynamicsWorld& world;
  const btCollisionObject& chassis;
};

}  // namespace

// Adapter through which Bullet reaches the private drive with the substep's dt. It holds a plain
// reference, so it must leave the world before the truck is destroyed.
class Truck::Action final : public btActionInterface {
 public:
  explicit Action(Truck& t) : truck_(t) {}
  void updateAction(btCollisionWorld*, btScalar dt) override { truck_.drive(dt); }
  void debugDraw(btIDebugDraw*) override {}

 private:
  Truck& truck_;
};

// spec_ is a reference, so the spec passed in must outlive the truck.
Truck::Truck(physics::PhysicsWorld& world, const TruckSpec& spec)
    : world_(&world), spec_(spec), mounts_(wheel_mounts(spec)) {
  drivetrain_.engine_force = spec.engine_force;
  drivetrain_.top_speed = spec.top_speed;
  drivetrain_.brake_force = spec.brake_force;
  drivetrain_.gears = spec.gears;
}

Truck::~Truck() {
  on_disable();
}

void Truck::awake() {
  chassis_ = game_object().get_component<physics::RigidBody>();
  // Without a RigidBody on the same object vehicle_ stays null and on_enable registers nothing. A
  // second call also stops here, so wheels are not added twice.
  if (!chassis_ || vehicle_) return;
  btRigidBody& body = chassis_->bt();
  raycaster_ = std::make_unique<WheelRaycaster>(world_->bt(), body);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body, raycaster_.get());
  // Right is x, up is y and forward is z, matching the axes that speed and upside_down read from
  // the body's basis.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const int wheels = spec_.axle_count * 2;
  const float k = spec_.suspension_stiffness;
  const float total_mass = spec_.mass + cargo_mass(spec_);
  for (const WheelMount& m : wheel_mounts(spec_)) {
    btWheelInfo& w =
        vehicle_->addWheel(to_bt(m.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           kSuspensionRest, spec_.wheel_radius, tuning, m.steered);
    w.m_suspensionStiffness = k;
    // Bullet scales spring and damper by chassis mass, so 2·sqrt(k) is critical damping. With k =
    // 25 that is 10, giving 3 in compression and 5 in relaxation.
    w.m_wheelsDampingCompression = 0.3f * 2.0f * std::sqrt(k);
    w.m_wheelsDampingRelaxation = 0.5f * 2.0f * std::sqrt(k);
    w.m_frictionSlip = spec_.grip;
    w.m_rollInfluence = spec_.roll_influence;
    w.m_maxSuspensionTravelCm = kSuspensionTravel * 100.0f;
    // Bullet's default (6000 N) cannot carry a loaded truck; allow six times a wheel's share.
    w.m_maxSuspensionForce = 6.0f * total_mass * kGravity / static_cast<float>(wheels);
    // Bullet leaves a new wheel's ray result unset until its first cast, and the first substep's
    // drag asks whether a wheel is on the ground before that cast.
    w.m_raycastInfo.m_groundObject = nullptr;
    w.m_raycastInfo.m_isInContact = false;
  }
  chassis_->set_out_of_bounds_handler([this](physics::RigidBody&) { reset_now(); });
  for (int i = 0; i < wheels; ++i)
    wheel_objects_.push_back(game_object().find(wheel_object_name(i)));
}

void Truck::on_enable() {
  // The body must already be in a world. The Action is made once and reused when the truck is
  // enabled again.
  if (!vehicle_ || registered_ || !chassis_ || !chassis_->world()) return;
  world_->bt().addAction(action_ ? action_.get()
                                 : (action_ = std::make_unique<Action>(*this)).get());
  world_->add_listener(this);
  registered_ = true;
  // Only the first enabling records the spawn pose, so switching the truck off and on elsewhere
  // does not move its fallback reset point.
  if (!have_spawn_) {
    const engine::Transform& tr = game_object().transform();
    spawn_ = {tr.position(), tr.euler_angles().y};
    have_spawn_ = true;
  }
}

void Truck::on_disable() {
  // Reached from on_destroy and the destructor too; the flag makes repeated calls harmless.
  if (!registered_) return;
  registered_ = false;
  // A world that has already gone took its actions with it.
  if (!chassis_ || !chassis_->world()) return;
  world_->bt().removeAction(action_.get());
  world_->remove_listener(this);
}

void Truck::on_destroy() {
  on_disable();
}

float Truck::speed() const {
  if (!chassis_) return 0;
  const btRigidBody& b = chassis_->bt();
  const btVector3 fwd = b.getWorldTransform().getBasis().getColumn(2);
  return b.getLinearVelocity().dot(fwd);
}

// The up axis' y is the cosine of the tilt, so 0.3 means leaning more than about 72 degrees.
bool Truck::upside_down() const {
  return chassis_ && chassis_->bt().getWorldTransform().getBasis().getColumn(1).y() < kUpsideDown;
}

// Reads the results of the latest ray casts; when drive asks, those are from the previous substep.
int Truck::wheels_on_ground() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    n += vehicle_->getWheelInfo(i).m_raycastInfo.m_groundObject != nullptr;
  return n;
}

void Truck::set_cargo(std::vector<physics::RigidBody*> boxes, physics::TriggerVolume* volume) {
  cargo_ = std::move(boxes);
  cargo_volume_ = volume;
}

void Truck::set_checkpoints(std::vector<Checkpoint> checkpoints) {
  checkpoints_ = std::move(checkpoints);
  // The first checkpoint counts as reached from the start, so it replaces the spawn pose as reset
  // target; with an empty list the spawn stays in use.
  reached_ = checkpoints_.empty() ? -1 : 0;
}

void Truck::request_reset() {
  // Asking again during the countdown does not restart it.
  if (reset_left_ <= 0) reset_left_ = kResetDelay;
}

void Truck::drive(float dt) {
  btRigidBody& body = chassis_->bt();
  const float v = speed();
  // While a reset is due or just done the truck stands on its brakes, whatever the driver does.
  const bool holding = hold_left_ > 0 || reset_left_ > 0;
  const DriverInput in = holding ? DriverInput{} : input_;
  DriveCommand cmd = drivetrain_step(drivetrain_, drive_state_, in, v, dt);
  if (holding) cmd = {0, 0, true};

  const int wheels = vehicle_->getNumWheels();
  int driven = 0;
  for (const WheelMount& m : mounts_) driven += m.driven;
  // Parked brakes may hold 1.5 times the loaded weight. For 10000 kg on 6 wheels and a substep of
  // 1/60 s that is 147150 N, 24525 N per wheel, or an impulse of about 409 N·s.
  const float total_mass = spec_.mass + cargo_mass(spec_);
  // Bullet takes a brake as the largest rolling impulse per substep.
  const float brake_impulse = (cmd.parked ? total_mass * kGravity * 1.5f : cmd.brake_force) /
                              static_cast<float>(wheels) * dt;
  const auto& mounts = mounts_;
  for (int i = 0; i < wheels; ++i) {
    const bool is_driven = mounts[static_cast<std::size_t>(i)].driven;
    const float force =
        is_driven && driven > 0 ? cmd.drive_force / static_cast<float>(driven) : 0.0f;
    vehicle_->applyEngineForce(force, i);
    // A wheel under power gets no brake, while the undriven ones still take their share.
    vehicle_->setBrake(force == 0 ? brake_impulse : 0.0f, i);
  }

  // Steering eases towards the wheel's position, with less lock the faster the truck goes.
  const float lock = spec_.max_steer_deg * engine::kDegToRad /
                     (1.0f + (v / kSteerFadeSpeed) * (v / kSteerFadeSpeed));
  const float target = in.steer * lock;
  // At 1/60 s the steering moves at most 0.027 rad, about 1.5 degrees, per substep.
  const float step = kSteerRate * dt;
  steer_ += std::clamp(target - steer_, -step, step);
  for (int i = 0; i < wheels; ++i)
    if (mounts[static_cast<std::size_t>(i)].steered) vehicle_->setSteeringValue(steer_, i);

  // Air and rolling resistance as an impulse against the motion, never more than stops it.
  btVector3 vel = body.getLinearVelocity();
  const float vmag = vel.length();
  const float drag = resistance(spec_.drag_area, total_mass, vmag) * dt;
  // The lower speed bound keeps the division by vmag sound. The cap is the truck's momentum: 8000
  // kg at 0.1 m/s allows at most 800 N·s, so drag cannot push it backwards.
  if (vmag > 0.05f && wheels_on_ground() > 0)
    body.applyCentralImpulse(-vel / vmag * std::min(drag, vmag / body.getInvMass()));

  // Must come last: it casts the wheel rays and applies suspension and tyre forces from the
  // engine, brake and steering values just set. The vehicle itself is not added to the world, so
  // this is what steps it.
  vehicle_->updateAction(&world_->bt(), dt);
}

void Truck::before_step(float) {}

void Truck::after_step(float dt) {
  if (hold_left_ > 0) hold_left_ = std::max(0.0f, hold_left_ - dt);
  const Vec3 pos = game_object().transform().position();
  // Progress along the checkpoints, a few ahead at a time so a short cut still counts.
  for (int i = reached_ + 1; i < static_cast<int>(checkpoints_.size()) && i <= reached_ + 3; ++i) {
    const Vec3 d = checkpoints_[static_cast<std::size_t>(i)].position - pos;
    // Height is ignored. A hit moves reached_ and with it the loop's limit: from 2 it tries 3 to
    // 5, and a hit at 5 extends the search to 8.
    if (std::hypot(d.x, d.z) < kCheckpointRadius) reached_ = i;
  }
  if (reset_left_ > 0) {
    reset_left_ -= dt;
    if (reset_left_ <= 0) reset_now();
    update_wheel_objects();
    return;
  }
  const bool in_trouble = upside_down() || (hazard_ && hazard_(pos));
  // Any moment upright or at speed starts the count again. Three unbroken seconds start the 1.5 s
  // countdown, which righting the truck does not cancel, so a reset comes about 4.5 s after the
  // trouble began.
  stuck_ = in_trouble && std::fabs(speed()) < kStuckSpeed ? stuck_ + dt : 0.0f;
  if (stuck_ >= kStuckSeconds) request_reset();
  update_wheel_objects();
}

// Runs when the countdown ends, or at once when the chassis leaves the world's bounds. Cargo poses
// are recorded before the chassis moves, because the builder makes the boxes children of the
// truck's object and their transforms can move with it.
void Truck::reset_now() {
  if (!chassis_) return;
  Checkpoint target = have_spawn_ ? spawn_ : Checkpoint{};
  if (reached_ >= 0 && reached_ < static_cast<int>(checkpoints_.size()))
    target = checkpoints_[static_cast<std::size_t>(reached_)];
  engine::Transform& tr = game_object().transform();
  const Vec3 old_pos = tr.position();
  const Quat old_rot = tr.rotation();
  const Vec3 new_pos = target.position + Vec3{0, kResetDrop, 0};
  const Quat new_rot = Quat::euler({0, target.heading, 0});

  // Boxes still on the bed ride along; those already lost stay where they lie.
  struct Kept {
    physics::RigidBody* box;
    Vec3 pos;
    Quat rot;
    bool rides;
  };
  std::vector<Kept> kept;
  for (physics::RigidBody* b : cargo_) {
    engine::Transform& bt = b->game_object().transform();
    const bool rides = cargo_volume_ && b->in_simulation() && cargo_volume_->contains(*b);
    if (rides) {
      // The conjugate inverts a unit rotation, giving the pose in the truck's frame. With heading
      // 90, a box at world offset (-2, 1, 0) is stored as (0, 1, -2), two metres behind, and is
      // put back there at the new heading.
      const Quat inv = old_rot.conjugate();
      kept.push_back(
          {b, inv.rotate(bt.position() - old_pos), (inv * bt.rotation()).normalized(), true});
    } else {
      kept.push_back({b, bt.position(), bt.rotation(), false});
    }
  }
  chassis_->teleport(new_pos, new_rot);
  for (const Kept& k : kept) {
    if (k.rides) {
      k.box->teleport(new_pos + new_rot.rotate(k.pos), (new_rot * k.rot).normalized());
    } else {
      engine::Transform& bt = k.box->game_object().transform();
      bt.set_position(k.pos);
      bt.set_rotation(k.rot);
    }
  }
  if (vehicle_) {
    // Clears spring lengths and speeds left from the old place, then recomputes the wheel poses
    // from the new chassis pose.
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
  }
  drive_state_ = {};
  steer_ = 0;
  stuck_ = 0;
  reset_left_ = 0;
  // Keeps the brakes on while the truck drops and settles. reached_ is untouched, so another reset
  // returns to the same checkpoint.
  hold_left_ = kHoldSeconds;
  ++resets_;
}

void Truck::update_wheel_objects() {
  if (!vehicle_) return;
  for (int i = 0; i < vehicle_->getNumWheels() && i < static_cast<int>(wheel_objects_.size());
       ++i) {
    engine::GameObject* w = wheel_objects_[static_cast<std::size_t>(i)];
    if (!w) continue;
    // False takes the physics pose of the chassis, not the interpolated one.
    vehicle_->updateWheelTransform(i, false);
    const btTransform& t = vehicle_->getWheelTransformWS(i);
    const Vec3 p = from_bt(t.getOrigin());
    const engine::Quat q = from_bt(t.getRotation());
    // A pose that is not finite is skipped, leaving the wheel object where it last was.
    if (!physics::finite(p) || !physics::finite(q)) continue;
    w->transform().set_position(p);
    w->transform().set_rotation(q);
  }
}

}  // namespace vehicle
