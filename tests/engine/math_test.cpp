#include "engine/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EulerCase {
  Vec3 in;
  Vec3 expected;  // in [0, 360)
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// The level table's headings: composing z, x, y and reading back gives the same angles, wrapped.
TEST_P(EulerRoundTrip, ReadsBackWrapped) {
  const auto& c = GetParam();
  const Vec3 out = Quat::euler(c.in).to_euler();
  auto near_angle = [](float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d) < 0.05f;
  };
  EXPECT_TRUE(near_angle(out.x, c.expected.x)) << out.x;
  EXPECT_TRUE(near_angle(out.y, c.expected.y)) << out.y;
  EXPECT_TRUE(near_angle(out.z, c.expected.z)) << out.z;
}

INSTANTIATE_TEST_SUITE_P(
    Headings, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 53, 0}, {0, 53, 0}}, EulerCase{{0, -147, 0}, {0, 213, 0}},
                      EulerCase{{0, -332, 0}, {0, 28, 0}}, EulerCase{{-1, 104, 4}, {359, 104, 4}},
                      EulerCase{{3, -2, 0}, {3, 358, 0}}, EulerCase{{-1, -185, 0}, {359, 175, 0}},
                      EulerCase{{30, 45, 60}, {30, 45, 60}}));

TEST(Quat, ZThenXThenYOrder) {
  // Rotating +x by z 90 gives +y; then x 90 takes +y to +z; then y 90 takes +z to +x.
  const Vec3 v = Quat::euler({90, 90, 90}).rotate({1, 0, 0});
  EXPECT_NEAR(v.x, 1, 1e-5);
  EXPECT_NEAR(v.y, 0, 1e-5);
  EXPECT_NEAR(v.z, 0, 1e-5);
}

}  // namespace
}  // namespace engine
