/*
 * Couples Bullet to the scene by storing, for each simulated body, the pose last agreed between
 * object and body. sync_in compares objects with that pose to find moves by game code, and
 * sync_out renews it after Bullet has moved the bodies. Bodies register for an id with attach and
 * take part between activate and deactivate, which maintain the lists the step walks. Triggers
 * sense inside the last substep through a Bullet callback, but their events wait until poses are
 * written back. In step, repair must precede sync_out, or a broken pose would reach the objects.
 */
#include "physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/game_object.h"
#include "physics/bullet_math.h"
#include "physics/overlap.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"

namespace physics {
namespace {

// Compares each component on its own, so q and -q count as different although they are the same
// rotation. From 128 upward neighbouring floats lie more than 1e-5 apart, so there a position must
// match exactly. A NaN component fails its comparison, so a broken pose never passes as unchanged.
bool same_pose(const engine::Vec3& a, const engine::Quat& qa, const engine::Vec3& b,
               const engine::Quat& qb) {
  constexpr float kEps = 1e-5f;
  return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps &&
         std::fabs(a.z - b.z) <= kEps && std::fabs(qa.x - qb.x) <= kEps &&
         std::fabs(qa.y - qb.y) <= kEps && std::fabs(qa.z - qb.z) <= kEps &&
         std::fabs(qa.w - qb.w) <= kEps;
}

// A root object has depth 0, its child 1, its grandchild 2.
int depth_of(const engine::GameObject& o) {
  int d = 0;
  for (const engine::GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// The faces belong to the box: with a lower bound of -64, a coordinate of exactly -64 is still
// inside.
bool inside(const engine::Vec3& p, const engine::Vec3& lo, const engine::Vec3& hi) {
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Every component of `target` hears of `other`; from a copy, since a call may add components.
void notify(engine::GameObject& target, engine::GameObject& other, bool enter,
            std::vector<engine::Component*>& list) {
  list.clear();
  for (const auto& c : target.components()) list.push_back(c.get());
  for (engine::Component* c : list) {
    if (enter)
      c->on_trigger_enter(other);
    else
      c->on_trigger_exit(other);
  }
}

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the bytes, not the value, so 0.0 and -0.0 give different results although they compare
  // equal.
  void add(float f) { add(&f, sizeof f); }
  void add(const btVector3& v) {
    add(v.x());
    add(v.y());
    add(v.z());
  }
};

}  // namespace

PhysicsWorld::PhysicsWorld(WorldConfig config) : config_(config) {
  // step divides by this count, so zero or a negative number becomes one substep.
  if (config_.substeps < 1) config_.substeps = 1;
  collision_config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(collision_config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), collision_config_.get());
  world_->setGravity(to_bt(config_.gravity));
  // The final true asks Bullet to call pre_tick before each internal step rather than after it;
  // `this` comes back there as the world's user info.
  world_->setInternalTickCallback(&PhysicsWorld::pre_tick, this, true);
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies may outlive the world. Clearing their back pointer and flag here tells them that there
  // is no simulation left to leave.
  for (auto& [id, b] : bodies_) {
    if (b->in_simulation_) b->leave(*world_);
    b->in_simulation_ = false;
    b->world_ = nullptr;
  }
  bodies_.clear();
  // The Bullet world holds plain pointers to the solver, broadphase, dispatcher and configuration,
  // so it goes first and they follow in reverse order of creation.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  collision_config_.reset();
}

void PhysicsWorld::on_enable() {
  // The flag makes repeated calls harmless; on_destroy relies on this when it calls on_disable
  // again.
  if (stepper_registered_) return;
  engine().add_fixed_stepper(this);
  stepper_registered_ = true;
}

void PhysicsWorld::on_disable() {
  if (!stepper_registered_) return;
  engine().remove_fixed_stepper(this);
  stepper_registered_ = false;
}

void PhysicsWorld::on_destroy() {
  on_disable();
}

// Ids count up from 1 instead of being reused on detach, so an id kept from a departed body finds
// nothing in body() rather than a newcomer.
std::uint32_t PhysicsWorld::attach(Body& b) {
  const std::uint32_t id = next_id_++;
  bodies_[id] = &b;
  return id;
}

void PhysicsWorld::detach(Body& b) {
  // Derived bodies leave the simulation in their own destructors, while they are still whole.
  bodies_.erase(b.id_);
  b.world_ = nullptr;
}

Body* PhysicsWorld::body(std::uint32_t id) const {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second;
}

void PhysicsWorld::activate(Body& b) {
  if (b.in_simulation_ || !world_) return;
  engine::Transform& tr = b.game_object().transform();
  engine::Vec3 pos = tr.position();
  engine::Quat rot = tr.rotation();
  if (!finite(pos) || !finite(rot)) {
    pos = {};
    rot = {};
    tr.set_position(pos);
    tr.set_rotation(rot);
  }
  b.depth_ = depth_of(b.game_object());
  // Starting from the pose just read keeps the first sync_in from taking it for a move by game
  // code.
  b.synced_position_ = pos;
  b.synced_rotation_ = rot;
  if (auto* rb = dynamic_cast<RigidBody*>(&b)) {
    rb->place(pos, rot);
    rb->enter(*world_);
    // Static bodies stay out of moving_, so they are neither repaired, written back nor sensed by
    // triggers. They are still in simulated_, so moving their object moves them.
    if (!rb->is_static()) {
      moving_.push_back(rb);
      moving_dirty_ = true;
    }
  } else if (auto* tv = dynamic_cast<TriggerVolume*>(&b)) {
    tv->enter(*world_);
    triggers_.insert(std::upper_bound(triggers_.begin(), triggers_.end(), tv,
                                      [](const TriggerVolume* a, const TriggerVolume* c) {
                                        return a->id() < c->id();
                                      }),
                     tv);
  }
  b.in_simulation_ = true;
  b.rigid_ = dynamic_cast<RigidBody*>(&b);
  simulated_.insert(std::upper_bound(simulated_.begin(), simulated_.end(), &b,
                                     [](const Body* x, const Body* y) { return x->id_ < y->id_; }),
                    &b);
  anchors_dirty_ = true;
}

void PhysicsWorld::deactivate(Body& b) {
  if (!b.in_simulation_ || !world_) return;
  b.leave(*world_);
  b.in_simulation_ = false;
  std::erase(simulated_, &b);
  anchors_dirty_ = true;
  std::erase(moving_, &b);
  std::erase(triggers_, &b);
  // Forgetting the id here means that no exit event follows for a body taken out of the
  // simulation, and that it counts as entering afresh if it returns inside. The anchor is cleared
  // at once because the body may be destroyed before sync_in looks for a new one.
  for (TriggerVolume* t : triggers_) {
    std::erase(t->inside_, b.id_);
    std::erase(t->sensed_, b.id_);
    if (t->anchor_ == &b) t->anchor_ = nullptr;
  }
}

void PhysicsWorld::add_listener(StepListener* l) {
  listeners_.push_back(l);
}
void PhysicsWorld::remove_listener(StepListener* l) {
  std::erase(listeners_, l);
}

// Activation only appends and sets the flag; the sort waits until sync_out needs it. Ties in depth
// go by id, so the result does not depend on the order of activation.
void PhysicsWorld::sort_moving() {
  if (!moving_dirty_) return;
  std::sort(moving_.begin(), moving_.end(), [](const RigidBody* a, const RigidBody* c) {
    return a->depth_ != c->depth_ ? a->depth_ < c->depth_ : a->id() < c->id();
  });
  moving_dirty_ = false;
}

void PhysicsWorld::step(float dt) {
  // Written as !(dt > 0) so that NaN is turned away along with zero and negative times.
  if (!(dt > 0) || !std::isfinite(dt) || !world_) return;
  sync_in();
  // Listeners are called from a copy, since a call may add or remove listeners and upset a loop
  // over the list itself.
  listeners_now_.assign(listeners_.begin(), listeners_.end());
  for (StepListener* l : listeners_now_) l->before_step(dt);
  // With dt 0.02 and two substeps, each advances 0.01.
  const float sub = dt / static_cast<float>(config_.substeps);
  // Variable-step calls of exactly one substep each: Bullet's own accumulator would let float
  // rounding decide how many substeps a step gets.
  for (int i = 0; i < config_.substeps; ++i) {
    sensing_ = i == config_.substeps - 1;
    world_->stepSimulation(sub, 0);
  }
  sensing_ = false;
  ++steps_;
  repair();
  sync_out();
  // Trigger callbacks run after the write-back, so they see objects at this step's poses.
  update_triggers();
  listeners_now_.assign(listeners_.begin(), listeners_.end());
  for (StepListener* l : listeners_now_) l->after_step(dt);
}

void PhysicsWorld::sync_in() {
  for (Body* b : simulated_) {
    engine::Transform& tr = b->game_object().transform();
    const engine::WorldPose now = tr.pose();
    const engine::Vec3& pos = now.position;
    const engine::Quat& rot = now.rotation;
    // The stored pose is left alone on a match, so tiny moves add up against it until they pass
    // the tolerance.
    if (same_pose(pos, rot, b->synced_position_, b->synced_rotation_)) continue;
    if (!finite(pos) || !finite(rot)) {
      // Game code wrote a broken pose: keep the body where it was and mend the object.
      tr.set_position(b->synced_position_);
      tr.set_rotation(b->synced_rotation_);
      ++stats_.non_finite_resets;
      continue;
    }
    // A trigger has no rigid_: only its stored pose changes, and place_triggers works from that.
    if (b->rigid_) {
      b->rigid_->place(pos, rot);
      ++stats_.teleports;
    }
    b->synced_position_ = pos;
    b->synced_rotation_ = rot;
  }
  // Which body each trigger rides with changes only when a body comes or goes.
  if (anchors_dirty_) {
    for (TriggerVolume* t : triggers_) {
      t->anchor_ = nullptr;
      // The search starts at the trigger's own object and stops at the nearest moving body above
      // it.
      for (engine::GameObject* o = &t->game_object(); o; o = o->parent()) {
        auto* rb = o->get_component<RigidBody>();
        if (rb && rb->in_simulation() && !rb->is_static()) {
          t->anchor_ = rb;
          break;
        }
      }
    }
    anchors_dirty_ = false;
  }
  // Each trigger remembers where it sits on the body it rides with.
  for (TriggerVolume* t : triggers_) {
    if (!t->anchor_) continue;
    const engine::Transform& at = t->anchor_->game_object().transform();
    // For a unit quaternion the conjugate is the inverse. With an unturned body at (10, 0, 0) and
    // its trigger at (10, 0, 2), the stored offset is (0, 0, 2); if the first substep carries the
    // body to (11, 0, 0), place_triggers puts the trigger at (11, 0, 2).
    const engine::Quat inv = at.rotation().conjugate();
    t->anchor_position_ = inv.rotate(t->synced_position_ - at.position());
    t->anchor_rotation_ = (inv * t->synced_rotation_).normalized();
  }
}

void PhysicsWorld::pre_tick(btDynamicsWorld* w, float) {
  // Triggers test at the start of a step's last substep: the poses Bullet's own contact pass of
  // that substep sees, after the first substeps' motion.
  auto* self = static_cast<PhysicsWorld*>(w->getWorldUserInfo());
  if (!self->sensing_) return;
  self->place_triggers();
  self->sense_triggers();
}

void PhysicsWorld::place_triggers() {
  for (TriggerVolume* t : triggers_) {
    engine::Vec3 pos = t->synced_position_;
    engine::Quat rot = t->synced_rotation_;
    if (t->anchor_) {
      const engine::Quat arot = t->anchor_->object_rotation();
      pos = t->anchor_->object_position() + arot.rotate(t->anchor_position_);
      rot = (arot * t->anchor_rotation_).normalized();
    }
    const engine::Vec3 origin = pos + rot.rotate(t->shape_.offset());
    t->placed_ = btTransform(to_bt(rot), to_bt(origin));
  }
}

void PhysicsWorld::sense_triggers() {
  for (TriggerVolume* t : triggers_) {
    t->sensed_.clear();
    const btCollisionShape& shape = *t->shape_.bt();
    btVector3 lo, hi;
    shape_bounds(shape, t->placed_, lo, hi);
    for (RigidBody* rb : moving_) {
      // A trigger does not sense the body it rides with.
      if (rb == t->anchor_ || !rb->in_simulation()) continue;
      const btRigidBody& b = rb->bt();
      btVector3 blo, bhi;
      shape_bounds(*b.getCollisionShape(), b.getWorldTransform(), blo, bhi);
      // The bounds are cheap and never too small, so this skips distant pairs without losing an
      // overlap.
      if (!TestAabbAgainstAabb2(lo, hi, blo, bhi)) continue;
      if (shapes_overlap(shape, t->placed_, *b.getCollisionShape(), b.getWorldTransform()))
        t->sensed_.push_back(rb->id());
    }
    // moving_ runs by depth, not id, while the set differences in update_triggers need ascending
    // ids.
    std::sort(t->sensed_.begin(), t->sensed_.end());
  }
}

void PhysicsWorld::repair() {
  // deactivate and the out-of-bounds handlers can change moving_ during this loop, so it walks a
  // copy.
  moving_now_.assign(moving_.begin(), moving_.end());
  for (RigidBody* rb : moving_now_) {
    if (!rb->in_simulation()) continue;
    btRigidBody& b = rb->bt();
    if (!finite(b.getWorldTransform()) || !finite(b.getLinearVelocity()) ||
        !finite(b.getAngularVelocity())) {
      // Falls back to the pose of the last sync, at rest, so that a broken velocity cannot spoil
      // the next step too.
      rb->place(rb->synced_position_, rb->synced_rotation_);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.clearForces();
      ++stats_.non_finite_resets;
      continue;
    }
    const float speed = b.getLinearVelocity().length();
    if (speed > config_.max_speed) {
      // Scaling the whole vector keeps its direction: at speed 250 with a limit of 100 the factor
      // is 0.4.
      b.setLinearVelocity(b.getLinearVelocity() * (config_.max_speed / speed));
      ++stats_.speed_clamps;
    }
    constexpr float kMaxSpin = 60.0f;  // rad/s
    const float spin = b.getAngularVelocity().length();
    if (spin > kMaxSpin) b.setAngularVelocity(b.getAngularVelocity() * (kMaxSpin / spin));
    if (!inside(from_bt(b.getWorldTransform().getOrigin()), config_.bounds_min,
                config_.bounds_max)) {
      ++stats_.out_of_bounds;
      // A handler that leaves the body outside and simulated is called again after the next step.
      if (rb->out_of_bounds_) {
        rb->out_of_bounds_(*rb);
      } else {
        // Put it back where it last was and take it out of play.
        rb->place(rb->synced_position_, rb->synced_rotation_);
        deactivate(*rb);
        rb->parked_ = true;
      }
    }
  }
}

void PhysicsWorld::sync_out() {
  // Parents are written first, since moving a parent afterwards would carry along a child already
  // placed.
  sort_moving();
  for (RigidBody* rb : moving_) {
    engine::Transform& tr = rb->game_object().transform();
    tr.set_position(rb->object_position());
    tr.set_rotation(rb->object_rotation());
    // As the object reads back, so that sync_in sees no move by game code.
    const engine::WorldPose now = tr.pose();
    rb->synced_position_ = now.position;
    rb->synced_rotation_ = now.rotation;
  }
}

void PhysicsWorld::update_triggers() {
  events_.clear();
  for (TriggerVolume* t : triggers_) {
    entered_.clear();
    left_.clear();
    // With inside_ {2, 5} and sensed_ {5, 9}, body 9 entered, body 2 left and body 5 causes no
    // event.
    std::set_difference(t->sensed_.begin(), t->sensed_.end(), t->inside_.begin(), t->inside_.end(),
                        std::back_inserter(entered_));
    std::set_difference(t->inside_.begin(), t->inside_.end(), t->sensed_.begin(), t->sensed_.end(),
                        std::back_inserter(left_));
    for (std::uint32_t id : left_) events_.push_back({t->id(), id, false});
    for (std::uint32_t id : entered_) events_.push_back({t->id(), id, true});
    t->inside_.assign(t->sensed_.begin(), t->sensed_.end());
  }
  // All events are gathered before the first callback, because callbacks may create, remove or
  // deactivate bodies. Ids are looked up again for each event, so one that names a destroyed body
  // is dropped.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const TriggerEvent e = events_[i];
    Body* trigger = body(e.trigger);
    Body* other = body(e.other);
    if (!trigger || !other || !trigger->in_simulation_) continue;
    notify(trigger->game_object(), other->game_object(), e.enter, notified_);
    notify(other->game_object(), trigger->game_object(), e.enter, notified_);
  }
}

std::optional<RayHit> PhysicsWorld::raycast(const engine::Vec3& from, const engine::Vec3& to,
                                            int mask) const {
  if (!finite(from) || !finite(to)) return std::nullopt;
  btCollisionWorld::ClosestRayResultCallback cb(to_bt(from), to_bt(to));
  // Bullet's filter works both ways: `mask` must include the object's group, and the object's own
  // mask must accept the dynamic group.
  cb.m_collisionFilterGroup = kGroupDynamic;
  cb.m_collisionFilterMask = mask;
  world_->rayTest(to_bt(from), to_bt(to), cb);
  if (!cb.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = from_bt(cb.m_hitPointWorld);
  hit.normal = from_bt(cb.m_hitNormalWorld);
  // Runs from 0 at `from` to 1 at `to`: a ray from height 10 down to 0 that hits at height 4 gives
  // 0.6.
  hit.fraction = cb.m_closestHitFraction;
  hit.body = static_cast<Body*>(cb.m_collisionObject->getUserPointer());
  return hit;
}

std::uint64_t PhysicsWorld::state_hash() const {
  Fnv f;
  // The map yields ids in ascending order, so the hash does not depend on when bodies were
  // activated. Hashing the id as well tells apart two bodies that swapped states.
  for (const auto& [id, b] : bodies_) {
    const auto* rb = dynamic_cast<const RigidBody*>(b);
    if (!rb || !b->in_simulation_ || rb->is_static()) continue;
    f.add(&id, sizeof id);
    const btTransform& t = rb->bt().getWorldTransform();
    f.add(t.getOrigin());
    const btQuaternion q = t.getRotation();
    f.add(q.x());
    f.add(q.y());
    f.add(q.z());
    f.add(q.w());
    f.add(rb->bt().getLinearVelocity());
    f.add(rb->bt().getAngularVelocity());
  }
  return f.h;
}

}  // namespace physics
