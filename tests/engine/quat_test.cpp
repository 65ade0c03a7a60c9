// The engine's quaternion over glm's: built from {x, y, z, w} as it is stored (glm's own
// constructor takes w first), default values the identity and zero, and a normalisation that
// never hands a NaN on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math.h"

namespace engine {
namespace {

void expect_near(const Vec3& got, const Vec3& want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Quat, DefaultsAreTheIdentityAndZero) {
  const Quat q;
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 0);
  EXPECT_EQ(q.z, 0);
  EXPECT_EQ(q.w, 1);
  EXPECT_EQ(Vec3{}, Vec3(0, 0, 0));
  struct Pose {
    Vec3 at;
    Quat turn;
  } p;
  EXPECT_EQ(p.at, Vec3(0, 0, 0));
  expect_near(p.turn.rotate({1, 2, 3}), {1, 2, 3}, 0);
}

TEST(Quat, ComponentsGoInAsTheyAreStored) {
  // Half a turn about x: {1, 0, 0, 0} in x, y, z, w order. Read as w first it would be the
  // identity.
  const Quat half_x{1, 0, 0, 0};
  EXPECT_EQ(half_x.x, 1);
  EXPECT_EQ(half_x.w, 0);
  expect_near(half_x.rotate({0, 1, 0}), {0, -1, 0});
  const float s = std::sqrt(0.5f);
  expect_near(Quat{0, s, 0, s}.rotate({0, 0, 1}), {1, 0, 0});  // a quarter turn about y
  expect_near(Quat{0, s, 0, s}.to_euler(), {0, 90, 0}, 1e-3f);
}

TEST(Quat, ComposesAndUndoesAsRotations) {
  const Quat a = Quat::euler({10, 20, 30}), b = Quat::axis_angle({0, 2, 0}, 90);
  const Vec3 v{1, 2, 3};
  expect_near((a * b).rotate(v), a.rotate(b.rotate(v)));
  expect_near(a.conjugate().rotate(a.rotate(v)), v);
  // The axis need not be of unit length; a zero axis turns nothing.
  expect_near(b.rotate({1, 0, 0}), {0, 0, -1});
  expect_near(Quat::axis_angle({0, 0, 0}, 45).rotate(v), v, 0);
}

TEST(Quat, NormalizedIsUnitOrTheIdentity) {
  const Quat q = Quat{0, 3, 0, 4}.normalized();
  EXPECT_FLOAT_EQ(q.y, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Quat& bad : {Quat{0, 0, 0, 0}, Quat{nan, 0, 0, 1}, Quat{0, inf, 0, 1}}) {
    const Quat n = bad.normalized();
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.z, 0);
    EXPECT_EQ(n.w, 1);
  }
}

}  // namespace
}  // namespace engine
