/*
 * Counts the boxes inside the truck's cargo volume and looks for one drifting outward, judged by
 * its velocity relative to the bed, turned into the bed's own axes. Nothing is kept between calls.
 */
#include "vehicle/cargo_report.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "engine/game_object.h"
#include "physics/bullet_math.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "vehicle/truck_geometry.h"

namespace vehicle {
namespace {

// Moving outward along one axis of the bed, away from its middle.
bool outward(float at, float speed) {
  // Matching signs mean outward: at -0.8 m, -0.5 m/s counts and +0.5 m/s does not.
  return at * speed > 0 && std::fabs(speed) > kSlideSpeed;
}

}  // namespace

CargoReport cargo_report(const Truck& truck) {
  CargoReport r;
  const physics::TriggerVolume* volume = truck.cargo_volume();
  const physics::RigidBody* chassis = truck.chassis();
  const engine::Transform& frame = truck.game_object().transform();
  const engine::Quat to_bed = frame.rotation().conjugate();
  const BoxPart bed = cargo_volume(truck.spec());
  for (const physics::RigidBody* box : truck.cargo()) {
    ++r.total;
    if (!volume || !box->in_simulation() || !volume->contains(*box)) continue;
    ++r.on_bed;
    // One sliding box settles the flag, so later ones are only counted.
    if (!chassis || r.sliding) continue;
    const engine::Vec3 p = box->game_object().transform().position();
    const btRigidBody& body = chassis->bt();
    // Taken at the box's own position, so the truck's turning counts as bed motion, not as
    // sliding.
    const engine::Vec3 bed_velocity = physics::from_bt(
        body.getVelocityInLocalPoint(physics::to_bt(p) - body.getCenterOfMassPosition()));
    const engine::Vec3 rel = to_bed.rotate(box->linear_velocity() - bed_velocity);
    const engine::Vec3 at = to_bed.rotate(p - frame.position()) - bed.center;
    r.sliding = outward(at.x, rel.x) || outward(at.z, rel.z);
  }
  return r;
}

}  // namespace vehicle
