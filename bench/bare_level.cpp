/*
 * Drives a game level with the autopilot while noting start poses and wheel commands, then
 * rebuilds the bodies in a plain Bullet world and replays the commands. The recording ties the
 * halves together by position: poses are taken in the order bodies are added, and commands are a
 * flat list, one entry per wheel per substep. BareLevel keeps a reference to the recording, which
 * must outlive it. Within a substep, its driver action sets the wheels, applies drag and then
 * updates the vehicle. The final hash of the recording is comparable with the replay's only after
 * the last recorded step.
 */
#include "bare_level.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Dynamics/btActionInterface.h>

#include <cmath>

#include "physics/level_harness.h"
#include "physics/rigid_body.h"
#include "vehicle/autopilot.h"
#include "vehicle/drivetrain.h"
#include "vehicle/truck.h"
#include "vehicle/truck_geometry.h"

namespace bench {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSubsteps = 2;
constexpr float kGravity = 9.81f;

// The game's collision groups: static bodies meet moving ones only; moving ones meet everything.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::DefaultFilter;
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMovingMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter |
                            btBroadphaseProxy::SensorTrigger;

// The truck's own constants: frictions and dampings of its chassis and cargo, the terrain's
// friction. The hash check below catches any drift from the game's values.
constexpr float kTerrainFriction = 1.0f;
constexpr float kChassisFriction = 1.0f;
constexpr float kCargoFriction = 0.7f;
constexpr float kBodyAngularDamping = 0.1f;
constexpr float kStaticAngularDamping = 0.05f;

btVector3 bt(const engine::Vec3& v) {
  return {v.x, v.y, v.z};
}

// Wheel rays meet the ground and other bodies, never the chassis itself.
struct WheelRays final : btVehicleRaycaster {
  WheelRays(btDynamicsWorld& w, const btCollisionObject& self) : world(w), chassis(self) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
          : ClosestRayResultCallback(a, b), self(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The chassis is excluded by identity because the cargo boxes share its collision group,
        // and a group filter would hide them from the wheels too.
        return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self;
    };
    Callback cb(from, to, &chassis);
    // Bullet checks the filter both ways: the terrain's mask accepts only the default group, so
    // the ray must belong to it. Sensor triggers are left out of the ray's mask.
    cb.m_collisionFilterGroup = kMovingGroup;
    cb.m_collisionFilterMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    // Null tells the vehicle that the wheel touches nothing. Only the closest hit is looked at, so
    // a body without contact response also hides any ground behind it.
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }
  btDynamicsWorld& world;
  const btCollisionObject& chassis;
};

// Each byte is xored in and the state multiplied, wrapping at 64 bits, so order and exact bits
// matter: 0.0f and -0.0f give different hashes.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void add(float f) { add(&f, sizeof f); }
  // Adds three components one by one, since btVector3 also stores a fourth float that is no part
  // of the value.
  void add(const btVector3& v) {
    add(v.x());
    add(v.y());
    add(v.z());
  }
};

// Reads the wheel commands the game's truck gave in each substep, after its own action ran.
class Recorder final : public btActionInterface {
 public:
  Recorder(const btRaycastVehicle& v, LevelRecording& rec) : vehicle_(v), rec_(rec) {}
  void updateAction(btCollisionWorld*, btScalar) override {
    for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle_.getWheelInfo(i);
      rec_.commands.push_back({w.m_engineForce, w.m_brake, w.m_steering});
    }
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  const btRaycastVehicle& vehicle_;
  LevelRecording& rec_;
};

}  // namespace

LevelRecording record_level(int level, int truck) {
  LevelRecording rec;
  rec.level = level;
  rec.truck = truck >= 0 ? truck : level % vehicle::kTruckCount;
  physics_test::LevelHarness h(level, rec.truck);
  for (std::uint32_t id = 1;; ++id) {
    physics::Body* b = h.world().body(id);
    if (!b) break;
    auto* rb = dynamic_cast<physics::RigidBody*>(b);
    if (!rb || !rb->in_simulation()) continue;
    // Static bodies add a pose but no id. With the terrain as the one static body, first in order,
    // ids[i - 1] belongs to start[i], which state_hash relies on.
    rec.start.push_back(rb->bt().getWorldTransform());
    if (!rb->is_static()) rec.ids.push_back(id);
  }
  const btRaycastVehicle& v = *h.truck().truck->raycast_vehicle();
  rec.wheels = v.getNumWheels();
  Recorder recorder(v, rec);
  h.world().bt().addAction(&recorder);
  vehicle::Autopilot pilot(h.route(), vehicle::autopilot_params(vehicle::truck_spec(rec.truck)));
  // The limit in seconds becomes steps of 1/60 s, so 90 gives 5400; it ends the run if the
  // autopilot does not finish.
  const int limit = vehicle::course(level).time_limit * 60;
  while (!pilot.finished() && rec.steps() < limit) {
    const vehicle::DriverInput in = pilot.drive(h.pose(), kStep);
    rec.inputs.push_back(in);
    h.truck().truck->set_input(in);
    h.world().step(kStep);
  }
  // The world holds a plain pointer to this local, which is destroyed before the harness, so it
  // has to be taken out first.
  h.world().bt().removeAction(&recorder);
  rec.final_hash = h.world().state_hash();
  return rec;
}

// Per substep: the recorded wheel commands, the truck's drag, then the vehicle's own update.
class BareLevel::Driver final : public btActionInterface {
 public:
  Driver(BareLevel& level, const vehicle::TruckSpec& spec)
      : level_(level), spec_(spec), total_mass_(spec.mass + vehicle::cargo_mass(spec)) {}
  void updateAction(btCollisionWorld* world, btScalar dt) override {
    btRaycastVehicle& v = *level_.vehicle_;
    const LevelRecording& rec = level_.rec_;
    // Start of this substep's commands in the flat list: with 6 wheels, substep 3 begins at 18 and
    // its wheel 2 is entry 20. Past the end, the wheels keep their last commands.
    const std::size_t at = static_cast<std::size_t>(substep_++) * rec.wheels;
    for (int i = 0; i < rec.wheels && at + i < rec.commands.size(); ++i) {
      const WheelCommand& c = rec.commands[at + static_cast<std::size_t>(i)];
      v.applyEngineForce(c.engine_force, i);
      v.setBrake(c.brake, i);
      v.setSteeringValue(c.steering, i);
    }
    btRigidBody& body = *v.getRigidBody();
    const btVector3 vel = body.getLinearVelocity();
    const float vmag = vel.length();
    const float drag = vehicle::resistance(spec_.drag_area, total_mass_, vmag) * dt;
    // These contacts come from the previous substep, because the vehicle casts its rays only in
    // the update below. In the first substep no wheel counts as grounded, so there is no drag.
    int on_ground = 0;
    for (int i = 0; i < v.getNumWheels(); ++i)
      on_ground += v.getWheelInfo(i).m_raycastInfo.m_groundObject != nullptr;
    // The drag impulse is capped at the body's momentum, so it can stop the truck but not push it
    // backwards: 1000 kg at 2 m/s allows at most 2000 N s. The speed threshold also keeps the
    // division away from zero.
    if (vmag > 0.05f && on_ground > 0)
      body.applyCentralImpulse(-vel / vmag * std::min(drag, vmag / body.getInvMass()));
    // The vehicle is not registered with the world itself; calling it here makes it use the
    // commands set above in the same substep.
    v.updateAction(world, dt);
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  BareLevel& level_;
  const vehicle::TruckSpec& spec_;
  float total_mass_;
  long substep_ = 0;
};

BareLevel::BareLevel(const LevelRecording& rec) : rec_(rec) {
  world_.setGravity(btVector3(0, -kGravity, 0));
  std::size_t next_pose = 0;
  auto add_body = [&](btCollisionShape* shape, float mass, float friction, float angular_damping,
                      bool always_active, bool moving) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = friction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = angular_damping;
    auto body = std::make_unique<btRigidBody>(info);
    if (always_active) body->setActivationState(DISABLE_DEACTIVATION);
    // Each call takes the next recorded pose, so the calls must keep the recorded order: terrain,
    // chassis, cargo boxes.
    const btTransform& t = rec.start[next_pose++];
    body->setWorldTransform(t);
    // Setting the world transform does not touch the interpolation transform, so without this line
    // it would stay at the construction default.
    body->setInterpolationWorldTransform(t);
    if (!always_active) body->activate(true);
    if (moving)
      world_.addRigidBody(body.get(), kMovingGroup, kMovingMask);
    else
      world_.addRigidBody(body.get(), kStaticGroup, kStaticMask);
    bodies_.push_back(std::move(body));
    return bodies_.back().get();
  };

  // The map's heightfield, its samples read in place.
  const physics::HeightGrid& grid = *physics_test::shared_map().terrain();
  auto terrain = std::make_unique<btHeightfieldTerrainShape>(grid.samples_x(), grid.samples_z(),
                                                             grid.data().data(), grid.min_height(),
                                                             grid.max_height(), 1, false);
  terrain->setLocalScaling(btVector3(grid.cell(), 1.0f, grid.cell()));
  terrain->buildAccelerator();
  add_body(terrain.get(), 0, kTerrainFriction, kStaticAngularDamping, false, false);
  shapes_.push_back(std::move(terrain));

  // The chassis: its boxes around the centre of mass.
  const vehicle::TruckSpec& spec = vehicle::truck_spec(rec.truck);
  const engine::Vec3 com = vehicle::center_of_mass(spec);
  const auto parts = vehicle::chassis_parts(spec);
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
  for (const vehicle::BoxPart& p : parts) {
    shapes_.push_back(std::make_unique<btBoxShape>(bt(p.half)));
    // Bullet takes a body's origin as its centre of mass, so each box is shifted by it. The
    // compound does not own its children; shapes_ keeps them alive.
    compound->addChildShape(btTransform(btQuaternion(0, 0, 0, 1), bt(p.center - com)),
                            shapes_.back().get());
  }
  btRigidBody* chassis =
      add_body(compound.get(), spec.mass, kChassisFriction, kBodyAngularDamping, true, true);
  shapes_.push_back(std::move(compound));

  // The vehicle on it, tuned as the game's truck tunes it.
  raycaster_ = std::make_unique<WheelRays>(world_, *chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  const float k = spec.suspension_stiffness;
  const float total_mass = spec.mass + vehicle::cargo_mass(spec);
  const int wheels = spec.axle_count * 2;
  for (const vehicle::WheelMount& m : vehicle::wheel_mounts(spec)) {
    btWheelInfo& w =
        vehicle_->addWheel(bt(m.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           vehicle::kSuspensionRest, spec.wheel_radius, tuning, m.steered);
    w.m_suspensionStiffness = k;
    // Damping is a fraction of the critical value 2 * sqrt(k): for k = 25 that is 10, giving 3 in
    // compression and 5 in release.
    w.m_wheelsDampingCompression = 0.3f * 2.0f * std::sqrt(k);
    w.m_wheelsDampingRelaxation = 0.5f * 2.0f * std::sqrt(k);
    w.m_frictionSlip = spec.grip;
    w.m_rollInfluence = spec.roll_influence;
    w.m_maxSuspensionTravelCm = vehicle::kSuspensionTravel * 100.0f;
    // Caps a wheel at six times its even share of the loaded weight: 6000 kg on 6 wheels gives
    // 58,860 N.
    w.m_maxSuspensionForce = 6.0f * total_mass * kGravity / static_cast<float>(wheels);
    // The driver reads this before the first ray cast, so it must start as null.
    w.m_raycastInfo.m_groundObject = nullptr;
    w.m_raycastInfo.m_isInContact = false;
  }
  driver_ = std::make_unique<Driver>(*this, spec);
  world_.addAction(driver_.get());

  // The cargo boxes.
  const float h = spec.cargo.box * 0.5f;
  // Only the number of positions is used; where each box starts comes from the recording.
  for (std::size_t i = 0; i < vehicle::cargo_positions(spec).size(); ++i) {
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(h, h, h)));
    add_body(shapes_.back().get(), spec.cargo.box_mass, kCargoFriction, kBodyAngularDamping, false,
             true);
  }
}

BareLevel::~BareLevel() {
  // Members are destroyed in reverse order, so the driver and bodies go before the world. Removing
  // them here keeps the world from reaching freed objects in its own destructor.
  world_.removeAction(driver_.get());
  for (auto& b : bodies_) world_.removeRigidBody(b.get());
}

bool BareLevel::step() {
  if (step_ >= rec_.steps()) return false;
  // With a maximum of 0 substeps, Bullet advances by exactly the time given, here 1/120 s, and
  // carries no remainder over to the next call.
  for (int i = 0; i < kSubsteps; ++i) world_.stepSimulation(kStep / kSubsteps, 0);
  ++step_;
  return true;
}

std::uint64_t BareLevel::state_hash() const {
  Fnv f;
  // Starts at 1 to skip the terrain, so the chassis, bodies_[1], is hashed under ids[0].
  for (std::size_t i = 1; i < bodies_.size(); ++i) {
    const btRigidBody& b = *bodies_[i];
    const std::uint32_t id = rec_.ids[i - 1];
    f.add(&id, sizeof id);
    const btTransform& t = b.getWorldTransform();
    f.add(t.getOrigin());
    const btQuaternion q = t.getRotation();
    f.add(q.x());
    f.add(q.y());
    f.add(q.z());
    f.add(q.w());
    f.add(b.getLinearVelocity());
    f.add(b.getAngularVelocity());
  }
  return f.h;
}

}  // namespace bench
