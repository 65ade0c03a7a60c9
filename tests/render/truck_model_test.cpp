// The models: each truck's is made from its own row of the table (a longer bed or a taller cab
// shows), stands where its colliders stand, has its lamps where a driver behind or ahead sees
// them; every mesh the world draws is wound outwards, which is what back-face culling keeps.
#include "render/truck_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/finish_gate.h"
#include "render/props.h"
#include "render/world_model.h"
#include "vehicle/truck_geometry.h"

namespace {

using engine::Vec3;

struct Bounds {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Bounds bounds(const render::MeshData& m) {
  Bounds b;
  for (const render::LitVertex& v : m.vertices) {
    b.lo = {std::min(b.lo.x, v.pos[0]), std::min(b.lo.y, v.pos[1]), std::min(b.lo.z, v.pos[2])};
    b.hi = {std::max(b.hi.x, v.pos[0]), std::max(b.hi.y, v.pos[1]), std::max(b.hi.z, v.pos[2])};
  }
  return b;
}

Vec3 pos(const render::LitVertex& v) {
  return {v.pos[0], v.pos[1], v.pos[2]};
}
Vec3 normal(const render::LitVertex& v) {
  return {v.normal[0], v.normal[1], v.normal[2]};
}

// Triangles wound against the normals they carry: culled where they should show.
int inside_out(const render::MeshData& m) {
  int bad = 0;
  for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
    const render::LitVertex &a = m.vertices[m.indices[k]], &b = m.vertices[m.indices[k + 1]],
                            &c = m.vertices[m.indices[k + 2]];
    const Vec3 face = cross(pos(b) - pos(a), pos(c) - pos(a));
    const Vec3 n = normal(a) + normal(b) + normal(c);
    bad += dot(face, n) <= 0;
  }
  return bad;
}

TEST(MeshWinding, EveryModelFacesOutwards) {
  for (int i = 0; i < vehicle::kTruckCount; ++i) {
    const vehicle::TruckSpec& s = vehicle::truck_spec(i);
    EXPECT_EQ(inside_out(render::truck_body_mesh(s, render::truck_look(i))), 0) << s.name;
    EXPECT_EQ(inside_out(render::truck_wheel_mesh(s)), 0) << s.name << " wheel";
  }
  for (int k = 0; k < render::kPropKinds; ++k)
    for (const bool far : {false, true})
      EXPECT_EQ(inside_out(render::prop_mesh(static_cast<render::PropKind>(k), far)), 0)
          << "prop " << k << (far ? " far" : "");
  EXPECT_EQ(inside_out(render::finish_gate_mesh(render::FinishMarker{}.half_extents)), 0);
  EXPECT_EQ(inside_out(render::beacon_mesh()), 0);
  EXPECT_EQ(inside_out(render::crate_mesh(true)), 0);
}

TEST(TruckModel, EachTruckStandsWhereItsCollidersStand) {
  for (int i = 0; i < vehicle::kTruckCount; ++i) {
    const vehicle::TruckSpec& s = vehicle::truck_spec(i);
    SCOPED_TRACE(std::string(s.name));
    const Bounds b = bounds(render::truck_body_mesh(s, render::truck_look(i)));
    Bounds colliders;
    for (const vehicle::BoxPart& p : vehicle::chassis_parts(s)) {
      colliders.lo = {std::min(colliders.lo.x, p.center.x - p.half.x),
                      std::min(colliders.lo.y, p.center.y - p.half.y),
                      std::min(colliders.lo.z, p.center.z - p.half.z)};
      colliders.hi = {std::max(colliders.hi.x, p.center.x + p.half.x),
                      std::max(colliders.hi.y, p.center.y + p.half.y),
                      std::max(colliders.hi.z, p.center.z + p.half.z)};
    }
    // As long and as wide as its colliders, give or take a bumper and the mirrors; at the back,
    // as far as the last wheels' guards where those reach past the frame.
    const float last_wheel =
        s.axles[static_cast<std::size_t>(s.axle_count - 1)].z - s.wheel_radius * 1.05f;
    EXPECT_NEAR(b.hi.z, colliders.hi.z, 0.2f);
    EXPECT_NEAR(b.lo.z, std::min(colliders.lo.z, last_wheel), 0.2f);
    EXPECT_GE(b.hi.x, colliders.hi.x);
    EXPECT_LE(b.hi.x, colliders.hi.x + 0.3f);
    EXPECT_NEAR(b.lo.x, -b.hi.x, 1e-4f) << "the same on both sides";
    // Up to its cab's roof (plus what stands on it) and down to the ground under the frame.
    EXPECT_GE(b.hi.y, s.cab_height);
    EXPECT_LE(b.hi.y, s.cab_height + 0.8f);
    EXPECT_GT(b.lo.y, 0.1f) << "nothing drags on the ground";
  }
}

TEST(TruckModel, BuiltFromItsOwnNumbers) {
  const vehicle::TruckSpec base = vehicle::truck_spec(0);
  const render::TruckLook& look = render::truck_look(0);
  const Bounds plain = bounds(render::truck_body_mesh(base, look));
  vehicle::TruckSpec longer = base;
  longer.bed_length += 1.0f;
  EXPECT_NEAR(plain.lo.z - bounds(render::truck_body_mesh(longer, look)).lo.z, 1.0f, 0.05f);
  vehicle::TruckSpec taller = base;
  taller.cab_height += 0.5f;
  EXPECT_NEAR(bounds(render::truck_body_mesh(taller, look)).hi.y - plain.hi.y, 0.5f, 0.05f);
  vehicle::TruckSpec big_wheels = base;
  big_wheels.wheel_radius = 0.7f;
  const Bounds wheel = bounds(render::truck_wheel_mesh(big_wheels));
  EXPECT_NEAR(wheel.hi.y, 0.7f, 1e-4f);
  EXPECT_NEAR(wheel.hi.x - wheel.lo.x, render::tyre_width(big_wheels), 1e-4f);
  // The bodies differ as the table says: over the bed, a timber rack's stakes stand well above
  // its floor, a tipper's sides as high as its walls.
  const auto top_of_bed = [](int i) {
    const vehicle::TruckSpec& s = vehicle::truck_spec(i);
    const float bed_front = vehicle::bed_center_z(s) + s.bed_length / 2 - 0.3f;
    float top = 0;
    for (const render::LitVertex& v : render::truck_body_mesh(s, render::truck_look(i)).vertices)
      if (v.pos[2] < bed_front) top = std::max(top, v.pos[1]);
    return top - s.bed_floor;
  };
  ASSERT_EQ(render::truck_look(3).body, render::BodyStyle::kTipper);
  ASSERT_EQ(render::truck_look(4).body, render::BodyStyle::kTimber);
  EXPECT_GT(top_of_bed(4), 1.3f);
  EXPECT_NEAR(top_of_bed(3), vehicle::truck_spec(3).wall_height, 0.1f);
}

TEST(TruckModel, BrakeLampsAtTheBackHeadlampsAtTheFront) {
  for (int i = 0; i < vehicle::kTruckCount; ++i) {
    const vehicle::TruckSpec& s = vehicle::truck_spec(i);
    const render::MeshData m = render::truck_body_mesh(s, render::truck_look(i));
    const Bounds b = bounds(m);
    const vehicle::BoxPart frame = vehicle::chassis_parts(s)[0];
    int brake = 0, head = 0, left = 0;
    for (const render::LitVertex& v : m.vertices) {
      if (v.lamp == 1) {
        ++brake;
        left += v.pos[0] < 0;
        EXPECT_LT(v.pos[2], frame.center.z - frame.half.z)
            << s.name << ": a brake lamp off the back";
        EXPECT_GT(v.color.r, 200) << s.name;
      }
      if (v.glow > 200 && v.pos[2] > b.hi.z - 0.4f) ++head;
    }
    EXPECT_GT(brake, 0) << s.name;
    EXPECT_EQ(2 * left, brake) << s.name << ": one lamp on either side";
    EXPECT_GT(head, 0) << s.name;
  }
}

}  // namespace
