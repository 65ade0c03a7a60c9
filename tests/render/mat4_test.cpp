// The renderer's matrices over glm's: the engine's view (x to the right of the forward z, looking
// down OpenGL's -z), the projection's depth range, and builders that agree with the engine's
// quaternions.
#include "render/mat4.h"

#include <gtest/gtest.h>

namespace render {
namespace {

using engine::Quat;
using engine::Vec3;

void expect_near(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Mat4, DefaultIsTheIdentityAndColumnMajor) {
  const Mat4 m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.at(r, c), r == c ? 1.0f : 0.0f);
  const Mat4 t = Mat4::translation({5, 6, 7});
  EXPECT_EQ(t.at(0, 3), 5);
  EXPECT_EQ(t.data()[12], 5);  // OpenGL reads the translation from the fourth column
  EXPECT_EQ(t.data()[14], 7);
}

TEST(Mat4, ViewLooksDownMinusZWithTheEngineRightOnTheRight) {
  struct Case {
    Vec3 eye, target, point, in_view;
  };
  const Case cases[] = {
      // Looking along +z: ahead is -z in view, the engine's +x stays on the right.
      {{0, 0, 0}, {0, 0, 1}, {1, 2, 5}, {1, 2, -5}},
      // Looking along +x: the engine's right of +x is -z.
      {{0, 0, 0}, {1, 0, 0}, {4, 0, -1}, {1, 0, -4}},
      {{10, 3, -2}, {10, 3, 8}, {11, 3, 1}, {1, 0, -3}},
  };
  for (const Case& c : cases)
    expect_near(Mat4::look_at(c.eye, c.target, {0, 1, 0}).transform_point(c.point), c.in_view);
}

TEST(Mat4, PerspectiveMapsNearAndFarToTheDepthRange) {
  const Mat4 p = Mat4::perspective(60, 16.0f / 9, 0.5f, 100);
  EXPECT_NEAR(p.transform_point({0, 0, -0.5f}).z, -1, 1e-4f);
  EXPECT_NEAR(p.transform_point({0, 0, -100}).z, 1, 1e-3f);
  // The top of the field of view at distance 1: tan(30 degrees) up is the top edge.
  EXPECT_NEAR(p.transform_point({0, std::tan(30 * engine::kDegToRad), -1}).y, 1, 1e-4f);
}

TEST(Mat4, BuildersAgreeWithTheQuaternion) {
  const Quat q = Quat::euler({15, 40, -25});
  const Vec3 t{3, -1, 2}, s{2, 0.5f, 3}, p{0.3f, -1.2f, 2};
  expect_near(Mat4::rotation(q).transform_point(p), q.rotate(p));
  const Vec3 scaled{p.x * s.x, p.y * s.y, p.z * s.z};
  expect_near(Mat4::trs(t, q, s).transform_point(p), t + q.rotate(scaled));
  expect_near((Mat4::translation(t) * Mat4::rotation(q) * Mat4::scaling(s)).transform_point(p),
              t + q.rotate(scaled));
}

TEST(Mat4, NormalizeKeepsZero) {
  EXPECT_EQ(normalize({0, 0, 0}), Vec3(0, 0, 0));
  expect_near(normalize({0, 3, 4}), {0, 0.6f, 0.8f}, 1e-6f);
}

}  // namespace
}  // namespace render
