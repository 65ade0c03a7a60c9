// What lies on the ground: a caster's soft shadow follows the ground under it, is darkest under a
// caster standing on it and fades as the caster rises; the finish line lies across the road.
#include "render/ground_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec3;

// Ground that rises along x and waves along z, so a flat quad would not follow it.
float hill(float x, float z) {
  return 0.3f * x + std::sin(z * 0.7f);
}

TEST(ShadowBlobs, FollowTheGroundAndFadeWithHeight) {
  struct Case {
    float above;  // the caster's height over the ground
    bool small;
    bool casts;
  };
  for (const Case& c : {Case{0.0f, false, true}, Case{1.5f, true, true},
                        Case{render::kShadowFadeHeight + 0.5f, false, false}}) {
    SCOPED_TRACE("caster " + std::to_string(c.above) + " m up");
    std::vector<render::BlobVertex> v;
    std::vector<std::uint32_t> idx;
    const Vec3 centre{4, hill(4, 2) + c.above, 2};
    render::ShadowCaster caster{centre, {1, 0, 1}, 3.0f, 1.2f, 0.5f, c.small};
    render::add_shadow_blobs({caster}, hill, v, idx);
    if (!c.casts) {
      EXPECT_TRUE(v.empty());
      continue;
    }
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.size(), c.small ? 9u : 25u);
    for (const render::BlobVertex& b : v) {
      EXPECT_NEAR(b.pos[1], hill(b.pos[0], b.pos[2]) + render::kMarkLift, 1e-4f);
      EXPECT_NEAR(b.strength, 0.5f * (1 - c.above / render::kShadowFadeHeight), 1e-5f);
    }
    // Its middle (uv 0) under the caster, its rim past the footprint's half length.
    float reach = 0;
    for (const render::BlobVertex& b : v)
      reach = std::max(reach, std::hypot(b.pos[0] - centre.x, b.pos[2] - centre.z));
    EXPECT_GT(reach, 3.0f);
    for (std::size_t k = 0; k < idx.size(); k += 3) {
      const auto p = [&](std::uint32_t i) { return Vec3{v[i].pos[0], v[i].pos[1], v[i].pos[2]}; };
      EXPECT_GT(cross(p(idx[k + 1]) - p(idx[k]), p(idx[k + 2]) - p(idx[k])).y, 0) << "faces up";
    }
  }
}

TEST(FinishLine, LiesAcrossTheRoadOnTheGround) {
  const Vec3 centre{10, 0, 20};
  const render::MeshData m = render::finish_line(centre, 90, 11.0f, hill);
  ASSERT_FALSE(m.vertices.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const render::LitVertex& v : m.vertices) {
    EXPECT_NEAR(v.pos[1], hill(v.pos[0], v.pos[2]) + render::kMarkLift, 1e-4f);
    // Heading 90 runs along +x: the line lies across it, along z.
    EXPECT_NEAR(v.pos[0], centre.x, 0.61f);
    lo = std::min(lo, v.pos[2]);
    hi = std::max(hi, v.pos[2]);
  }
  EXPECT_NEAR(hi - lo, 11.0f, 1e-3f);
  for (std::size_t k = 0; k < m.indices.size(); k += 3) {
    const auto p = [&](std::uint32_t i) {
      return Vec3{m.vertices[i].pos[0], m.vertices[i].pos[1], m.vertices[i].pos[2]};
    };
    EXPECT_GT(cross(p(m.indices[k + 1]) - p(m.indices[k]), p(m.indices[k + 2]) - p(m.indices[k])).y,
              0)
        << "faces up";
  }
}

}  // namespace
