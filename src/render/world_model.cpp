#include "render/world_model.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics/rigid_body.h"
#include "vehicle/courses.h"
#include "vehicle/truck.h"

namespace render {
namespace {

// The scene's tags for the truck's body and for cargo pieces.
constexpr std::string_view kTruckTag = "comp";
constexpr std::string_view kCargoTag = "drop";

// Body colours of the nine trucks, by the digit their object's name ends in.
constexpr std::array<engine::Color, 9> kTruckColors{{
    {0.80f, 0.16f, 0.12f, 1},
    {0.15f, 0.38f, 0.75f, 1},
    {0.95f, 0.70f, 0.10f, 1},
    {0.20f, 0.55f, 0.25f, 1},
    {0.85f, 0.45f, 0.10f, 1},
    {0.45f, 0.20f, 0.60f, 1},
    {0.90f, 0.90f, 0.88f, 1},
    {0.20f, 0.20f, 0.22f, 1},
    {0.10f, 0.60f, 0.65f, 1},
}};
constexpr engine::Color kCargoColor{0.62f, 0.42f, 0.22f, 1};
constexpr engine::Color kStaticColor{0.55f, 0.52f, 0.48f, 1};
constexpr engine::Color kMovingColor{0.70f, 0.70f, 0.72f, 1};
constexpr engine::Color kBeaconColor{1.0f, 0.85f, 0.15f, 1};
constexpr engine::Color kCabGlass{0.55f, 0.75f, 0.90f, 1};
constexpr engine::Color kChassisColor{0.18f, 0.18f, 0.20f, 1};

// Stand-in shapes for objects the physics world does not hold yet: a box in the object's frame.
struct StandInPart {
  // `half` is a half size, as Solid's cube spans -1..1: a half z of 3.4 gives a chassis 6.8 long.
  engine::Vec3 centre, half;
  bool body_colour;  // the truck's colour, else `color`
  engine::Color color;
};
constexpr std::array<StandInPart, 4> kTruckParts{{
    {{0, 0.95f, 0}, {1.25f, 0.35f, 3.4f}, false, kChassisColor},
    {{0, 2.05f, 2.35f}, {1.2f, 0.85f, 0.95f}, true, {}},
    {{0, 2.35f, 3.32f}, {1.05f, 0.4f, 0.05f}, false, kCabGlass},
    {{0, 1.45f, -1.0f}, {1.25f, 0.15f, 2.3f}, true, {}},
}};
constexpr std::array<engine::Vec3, 4> kTruckWheels{
    {{-1.3f, 0.55f, 2.3f}, {1.3f, 0.55f, 2.3f}, {-1.3f, 0.55f, -2.2f}, {1.3f, 0.55f, -2.2f}}};
constexpr float kCrateHalf = 0.55f;

// Finds a component by its class name and passes over disabled ones, so a finish whose component
// is switched off gets no marker.
bool has_component(const engine::GameObject& o, std::string_view class_name) {
  for (const auto& c : o.components())
    if (c->class_name() == class_name && c->enabled()) return true;
  return false;
}

// The tag that decides an object's look: its own, else its nearest tagged ancestor's.
std::string_view look_tag(const engine::GameObject& o) {
  // The walk starts at the object itself, so a cargo piece parented to a truck still looks like
  // cargo.
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (p->tag() == kTruckTag || p->tag() == kCargoTag) return p->tag();
  return {};
}

engine::Color truck_color(const engine::GameObject& o) {
  const std::string& n = o.name();
  const char last = n.empty() ? '1' : n.back();
  // A name ending in '3' takes entry 2; an empty name, a '0' or a letter takes the first colour.
  const int i = (last >= '1' && last <= '9') ? last - '1' : 0;
  return kTruckColors[static_cast<std::size_t>(i)];
}

SolidKind body_kind(const engine::GameObject& o) {
  const std::string_view tag = look_tag(o);
  if (tag == kCargoTag) return SolidKind::kCargo;
  // Holds for any body under a truck; add_body then narrows it to the one that carries the Truck
  // component.
  if (tag == kTruckTag) return SolidKind::kTruckPart;
  return SolidKind::kPlain;
}

engine::Color body_color(const engine::GameObject& o, bool is_static) {
  const std::string_view tag = look_tag(o);
  if (tag == kTruckTag) return truck_color(o);
  if (tag == kCargoTag) return kCargoColor;
  return is_static ? kStaticColor : kMovingColor;
}

Mat4 pose_of(const engine::GameObject& o) {
  return Mat4::translation(o.transform().position()) * Mat4::rotation(o.transform().rotation());
}

Mat4 bt_to_mat(const btTransform& t) {
  Mat4 r;
  const btMatrix3x3& b = t.getBasis();
  // Only the upper three rows are written, rotation in columns 0 to 2 and origin in column 3; the
  // bottom row stays as a default Mat4 has it.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.at(i, j) = static_cast<float>(b[i][j]);
  r.at(0, 3) = static_cast<float>(t.getOrigin().x());
  r.at(1, 3) = static_cast<float>(t.getOrigin().y());
  r.at(2, 3) = static_cast<float>(t.getOrigin().z());
  return r;
}

void add_shape(WorldModel& w, const btCollisionShape& s, const Mat4& frame, engine::Color color,
               SolidKind kind, int id) {
  if (s.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // Bullet keeps a box's half extents shrunk by the collision margin; this getter adds it back,
    // so the drawn box has its full size.
    const btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
    w.solids.push_back(
        {frame * Mat4::scaling({float(h.x()), float(h.y()), float(h.z())}), color, kind, id});
  } else if (s.isCompound()) {
    // Each child's frame is chained onto its parent's, so nested compounds work too. The parts
    // share one id, which gives a crate built of several boxes a single shade and marking.
    const auto& c = static_cast<const btCompoundShape&>(s);
    for (int i = 0; i < c.getNumChildShapes(); ++i)
      add_shape(w, *c.getChildShape(i), frame * bt_to_mat(c.getChildTransform(i)), color, kind, id);
  } else {
    // Any other convex shape: its bounding box.
    btVector3 lo, hi;
    // Identity gives the bounds in the shape's own frame, so the box still turns with the body.
    // Bounds of -1 and 3 on an axis give a middle of 1 and a half size of 2.
    s.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    w.solids.push_back(
        {frame * Mat4::translation({float(mid.x()), float(mid.y()), float(mid.z())}) *
             Mat4::scaling({float(half.x()), float(half.y()), float(half.z())}),
         color, kind, id});
  }
}

int truck_index(const vehicle::Truck& truck) {
  const auto& table = vehicle::truck_specs();
  // The index is the spec's distance from the table's start, so spec() must return a reference
  // into that table. A result outside it gives 0.
  const std::ptrdiff_t i = &truck.spec() - table.data();
  return i >= 0 && i < static_cast<std::ptrdiff_t>(table.size()) ? static_cast<int>(i) : 0;
}

void add_body(WorldModel& w, const engine::GameObject& o, const physics::RigidBody& rb) {
  const physics::Shape& shape = rb.shape();
  // Terrain goes into its own list and adds no boxes. The grid is borrowed, so the model must not
  // be used after the shape that owns it is gone.
  if (const physics::HeightGrid* grid = shape.grid()) {
    w.terrain.push_back({grid, o.transform().position()});
    return;
  }
  if (!shape.bt()) return;
  engine::Color color = body_color(o, rb.is_static());
  SolidKind kind = body_kind(o);
  const auto* truck = o.get_component<vehicle::Truck>();
  // The object with the Truck component is the chassis: its spec's colour replaces the one chosen
  // by name.
  if (truck) {
    color = {truck->spec().colour.r, truck->spec().colour.g, truck->spec().colour.b, 1};
    kind = SolidKind::kTruckPart;
    w.trucks.push_back({truck_index(*truck), pose_of(o), truck->input().brake});
  } else if (kind == SolidKind::kTruckPart) {
    // A body riding with a truck that is not its chassis: drawn as it is.
    kind = SolidKind::kPlain;
  }
  // The id is the number of solids pushed so far, so a crate keeps its look from frame to frame as
  // long as the solids visited before it stay the same.
  add_shape(w, *shape.bt(), pose_of(o) * Mat4::translation(shape.offset()), color, kind,
            static_cast<int>(w.solids.size()));
}

// The driving model's wheels where its raycast vehicle last put them.
void add_wheels(WorldModel& w, const vehicle::Truck& truck) {
  const btRaycastVehicle* v = truck.raycast_vehicle();
  if (!v) return;
  for (int i = 0; i < v->getNumWheels(); ++i) {
    const btWheelInfo& info = v->getWheelInfo(i);
    const btTransform& t = info.m_worldTransform;
    const btQuaternion q = t.getRotation();
    const float r = static_cast<float>(info.m_wheelsRadius);
    // The truck index is that of the last entry pushed, so this must run straight after add_body
    // for the same object.
    w.wheels.push_back(
        {{float(t.getOrigin().x()), float(t.getOrigin().y()), float(t.getOrigin().z())},
         {float(q.x()), float(q.y()), float(q.z()), float(q.w())},
         r,
         r * 0.7f,
         static_cast<int>(w.trucks.size()) - 1});
  }
}

// These boxes keep the plain kind, so they are drawn, and the wheels keep truck -1, which tells
// the renderer that they belong to no modelled truck.
void add_truck_stand_in(WorldModel& w, const engine::GameObject& o) {
  const Mat4 frame = pose_of(o);
  const engine::Color paint = truck_color(o);
  for (const StandInPart& p : kTruckParts)
    w.solids.push_back({frame * Mat4::translation(p.centre) * Mat4::scaling(p.half),
                        p.body_colour ? paint : p.color});
  for (const engine::Vec3& at : kTruckWheels)
    w.wheels.push_back({o.transform().transform_point(at), o.transform().rotation(), 0.55f, 0.45f});
}

void visit(WorldModel& w, const engine::GameObject& o) {
  // Returning here cuts off the whole subtree, so testing active_self alone is enough to draw just
  // what is active in the hierarchy.
  if (!o.active_self()) return;
  const auto* rb = o.get_component<physics::RigidBody>();
  if (rb && rb->enabled()) {
    add_body(w, o, *rb);
    if (const auto* truck = o.get_component<vehicle::Truck>(); truck && truck->enabled())
      add_wheels(w, *truck);
  } else if (o.tag() == kTruckTag) {
    add_truck_stand_in(w, o);
  } else if (o.tag() == kCargoTag) {
    w.solids.push_back({pose_of(o) * Mat4::scaling({kCrateHalf, kCrateHalf, kCrateHalf}),
                        kCargoColor, SolidKind::kCargo, static_cast<int>(w.solids.size())});
  } else if (o.name() == "Beacon") {
    w.solids.push_back(
        {pose_of(o) * Mat4::scaling({0.6f, 0.6f, 0.6f}), kBeaconColor, SolidKind::kBeacon});
  }
  // Set once, by the first truck in visiting order, with or without a body.
  if (o.tag() == kTruckTag && !w.focus) {
    w.focus = Pose{o.transform().position(), o.transform().rotation()};
    w.focus_object = &o;
  }
  if (has_component(o, "Level_complete"))
    w.finishes.push_back(
        {o.transform().position(), o.transform().rotation(), vehicle::FinishZone{}.half_extents});
  // With several objects of this name, the last one visited sets the level.
  if (o.name() == "Water") w.water_level = o.transform().position().y;
  for (std::size_t i = 0; i < o.child_count(); ++i) visit(w, *o.child(i));
}

}  // namespace

WorldModel read_world(const engine::Engine& engine) {
  WorldModel w;
  w.seconds = engine::ticks_to_seconds(engine.time().game_now());
  for (engine::GameObject* root : engine.roots())
    if (root->live()) visit(w, *root);
  return w;
}

}  // namespace render
