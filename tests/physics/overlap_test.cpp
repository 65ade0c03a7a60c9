// The overlap test trigger volumes run: a table of poses with known answers (face, edge and
// touching cases, compounds), and random poses checked against Bullet's own contact pass.
#include "physics/overlap.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

btTransform pose(btVector3 at, btQuaternion q = btQuaternion::getIdentity()) {
  return btTransform(q, at);
}
btQuaternion about(const btVector3& axis, float degrees) {
  return btQuaternion(axis, degrees * SIMD_PI / 180.0f);
}

struct Case {
  const char* name;
  btVector3 half_a;
  btTransform pose_a;
  btVector3 half_b;
  btTransform pose_b;
  bool overlap;
};

TEST(ShapesOverlap, BoxesAtKnownPoses) {
  const btVector3 unit(1, 1, 1);
  const btVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  // Two unit boxes turned 45 degrees about z and about y: at a distance of 3 along x only the
  // cross product of their edges (x itself) separates them; at 2.7 they share volume.
  const btQuaternion edge_a = about(z, 45), edge_b = about(y, 45);
  const Case cases[] = {
      {"apart along a face normal", unit, pose({0, 0, 0}), unit, pose({2.5f, 0, 0}), false},
      {"overlapping along a face normal", unit, pose({0, 0, 0}), unit, pose({1.9f, 0, 0}), true},
      {"touching faces do not overlap", unit, pose({0, 0, 0}), unit, pose({2, 0, 0}), false},
      {"a small box inside a large one",
       {4, 4, 4},
       pose({0, 0, 0}),
       {0.1f, 0.1f, 0.1f},
       pose({3.5f, -3.5f, 3.5f}),
       true},
      {"apart only along an edge-edge axis", unit, pose({0, 0, 0}, edge_a), unit,
       pose({3, 0, 0}, edge_b), false},
      {"edges crossing", unit, pose({0, 0, 0}, edge_a), unit, pose({2.7f, 0, 0}, edge_b), true},
      {"a turned box whose corner reaches in", unit, pose({0, 0, 0}), unit,
       pose({2.3f, 0, 0}, about(z, 45)), true},
      {"the same turned box just out of reach", unit, pose({0, 0, 0}), unit,
       pose({2.5f, 0, 0}, about(z, 45)), false},
      {"far from the origin, as on the map",
       {6, 3, 2},
       pose({470, 58, 255}, about(y, -81)),
       {0.3f, 0.3f, 0.3f},
       pose({471, 60, 260}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    btBoxShape a(c.half_a), b(c.half_b);
    EXPECT_EQ(physics::shapes_overlap(a, c.pose_a, b, c.pose_b), c.overlap);
    EXPECT_EQ(physics::shapes_overlap(b, c.pose_b, a, c.pose_a), c.overlap) << "swapped";
  }
}

TEST(ShapesOverlap, ACompoundOverlapsWhenOneOfItsPartsDoes) {
  btBoxShape part(btVector3(0.5f, 0.5f, 0.5f));
  btCompoundShape compound;
  compound.addChildShape(pose({-3, 0, 0}), &part);
  compound.addChildShape(pose({3, 0, 0}, about({0, 1, 0}, 30)), &part);
  btBoxShape probe(btVector3(0.4f, 0.4f, 0.4f));
  const btTransform at = pose({10, 2, 0}, about({0, 1, 0}, 90));  // the compound's own pose
  // In the compound's frame: beside the second part, between the parts, beside the first.
  EXPECT_TRUE(physics::shapes_overlap(compound, at, probe, at * pose({3.6f, 0, 0})));
  EXPECT_FALSE(physics::shapes_overlap(compound, at, probe, at * pose({0, 0, 0})));
  EXPECT_TRUE(physics::shapes_overlap(probe, at * pose({-2.2f, 0, 0}), compound, at));
}

// Bullet's own box-box contact generation, the one its contact pass runs for a pair of boxes: do
// the boxes interpenetrate?
bool bullet_says_overlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b,
                         const btTransform& tb) {
  btBoxBoxDetector detector(&a, &b);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  struct Deepest : btDiscreteCollisionDetectorInterface::Result {
    btScalar deepest = 1;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
      deepest = std::min(deepest, depth);
    }
  } result;
  detector.getClosestPoints(input, result, nullptr);
  return result.deepest < 0;
}

TEST(ShapesOverlap, AgreesWithBulletsContactPassOnRandomPoses) {
  std::mt19937 rng(19);
  std::uniform_real_distribution<float> size(0.2f, 3.0f), spot(-4.0f, 4.0f), angle(-180, 180);
  auto random_pose = [&] {
    const btVector3 axis = btVector3(spot(rng), spot(rng), spot(rng)) + btVector3(0.01f, 0, 0);
    return pose({spot(rng), spot(rng), spot(rng)}, about(axis.normalized(), angle(rng)));
  };
  int compared = 0, overlapping = 0;
  for (int i = 0; i < 4000; ++i) {
    const btVector3 ha(size(rng), size(rng), size(rng)), hb(size(rng), size(rng), size(rng));
    const btTransform ta = random_pose(), tb = random_pose();
    btBoxShape a(ha), b(hb);
    // Poses within a millimetre of touching are left out: there either answer is fair.
    btBoxShape a_in(ha - btVector3(1e-3f, 1e-3f, 1e-3f)),
        a_out(ha + btVector3(1e-3f, 1e-3f, 1e-3f));
    const bool in = physics::shapes_overlap(a_in, ta, b, tb);
    const bool out = physics::shapes_overlap(a_out, ta, b, tb);
    if (in != out) continue;
    ++compared;
    const bool ours = physics::shapes_overlap(a, ta, b, tb);
    overlapping += ours;
    ASSERT_EQ(ours, bullet_says_overlap(a, ta, b, tb)) << "pose " << i;
  }
  // Both answers came up often enough for the comparison to mean something.
  EXPECT_GT(compared, 3500);
  EXPECT_GT(overlapping, 500);
  EXPECT_LT(overlapping, compared - 500);
}

}  // namespace
