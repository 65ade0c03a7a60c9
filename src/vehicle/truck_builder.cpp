/*
 * Assembles a truck from one table entry as a tree of objects and returns pointers to its parts.
 * The wheel objects and chassis body are added before the Truck component, which looks both up
 * when it wakes. The bed volume and cargo follow as children and are handed to the truck last, so
 * a reset can tell which boxes ride along.
 */
#include "vehicle/truck_builder.h"

#include <string>

#include "vehicle/truck_geometry.h"

namespace vehicle {
namespace {

constexpr float kChassisFriction = 1.0f;
constexpr float kCargoFriction = 0.7f;  // Bullet multiplies: 0.7 on the bed, 0.49 box on box

}  // namespace

TruckParts build_truck(engine::GameObject& object, physics::PhysicsWorld& world, int truck_index) {
  const TruckSpec& spec = truck_spec(truck_index);
  TruckParts parts;
  parts.object = &object;
  object.set_tag(std::string(kTruckTag));

  // Children first, so the driving model finds its wheels when it wakes.
  for (int i = 0; i < spec.axle_count * 2; ++i) object.add_child(wheel_object_name(i));

  const engine::Vec3 com = center_of_mass(spec);
  std::vector<physics::Shape::Part> shape_parts;
  // Boxes are shifted so the body's origin is the centre of mass, and with_offset records the
  // shift. With com_height 1.0, a part at height 1.2 sits at 0.2 in the body.
  for (const BoxPart& p : chassis_parts(spec))
    shape_parts.push_back({physics::Shape::box(p.half), p.center - com, {}});
  physics::RigidBodyDesc desc;
  desc.mass = spec.mass;
  desc.friction = kChassisFriction;
  desc.angular_damping = 0.1f;
  // A sleeping Bullet body would not answer the throttle, since setting wheel forces does not wake
  // it.
  desc.always_active = true;
  parts.chassis = &object.add_component<physics::RigidBody>(
      world, physics::Shape::compound(std::move(shape_parts)).with_offset(com), desc);
  parts.truck = &object.add_component<Truck>(world, spec);

  engine::GameObject& volume = object.add_child(std::string(kCargoVolumeName));
  const BoxPart v = cargo_volume(spec);
  volume.transform().set_local_position(v.center);
  parts.cargo_volume =
      &volume.add_component<physics::TriggerVolume>(world, physics::Shape::box(v.half));

  const auto positions = cargo_positions(spec);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    engine::GameObject& box = object.add_child("Cargo" + std::to_string(i));
    box.set_tag(std::string(kCargoTag));
    box.transform().set_local_position(positions[i]);
    physics::RigidBodyDesc bd;
    bd.mass = spec.cargo.box_mass;
    bd.friction = kCargoFriction;
    bd.angular_damping = 0.1f;
    const float h = spec.cargo.box * 0.5f;
    parts.cargo.push_back(
        &box.add_component<physics::RigidBody>(world, physics::Shape::box({h, h, h}), bd));
  }
  parts.truck->set_cargo(parts.cargo, parts.cargo_volume);
  return parts;
}

}  // namespace vehicle
