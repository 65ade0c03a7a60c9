// The roads as geometry: each strip lies on the ground along its level's real centre line, as
// wide as the road, facing up; a stretch two levels share is laid once; the coarse strip of a
// far piece covers what the fine one does.
#include "render/road_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/level_harness.h"
#include "render/atlas.h"
#include "render/mat4.h"
#include "vehicle/courses.h"

namespace {

using engine::Vec3;

class MapRoads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const physics::HeightGrid& grid = *physics_test::shared_map().terrain();
    lines_ = new std::vector<std::vector<Vec3>>(render::map_road_lines(grid));
    mesh_ = new render::RoadMesh(render::RoadMesh::build(grid, *lines_));
  }
  static void TearDownTestSuite() {
    delete mesh_;
    delete lines_;
  }
  static const physics::HeightGrid& grid() { return *physics_test::shared_map().terrain(); }
  static Vec3 at(std::uint32_t i) {
    const float* p = mesh_->vertices[i].pos;
    return {p[0], p[1], p[2]};
  }
  // Strip triangles whose ground-plane outline holds (x, z), counted once per priority.
  static std::vector<int> covering(float x, float z, bool coarse = false) {
    std::vector<int> out;
    for (const render::RoadPiece& piece : mesh_->pieces) {
      if (x < piece.lo.x || x > piece.hi.x || z < piece.lo.z || z > piece.hi.z) continue;
      const render::IndexRange& r = piece.lods[coarse ? render::kRoadLods - 1 : 0];
      for (int k = r.first; k < r.first + r.count; k += 3) {
        const Vec3 a = at(mesh_->indices[static_cast<std::size_t>(k)]),
                   b = at(mesh_->indices[static_cast<std::size_t>(k + 1)]),
                   c = at(mesh_->indices[static_cast<std::size_t>(k + 2)]);
        const auto side = [&](const Vec3& p, const Vec3& q) {
          return (q.z - p.z) * (x - p.x) - (q.x - p.x) * (z - p.z);
        };
        if (side(a, b) >= 0 && side(b, c) >= 0 && side(c, a) >= 0) {
          if (std::find(out.begin(), out.end(), piece.priority) == out.end())
            out.push_back(piece.priority);
          break;
        }
      }
    }
    return out;
  }
  static std::vector<std::vector<Vec3>>* lines_;
  static render::RoadMesh* mesh_;
};
std::vector<std::vector<Vec3>>* MapRoads::lines_ = nullptr;
render::RoadMesh* MapRoads::mesh_ = nullptr;

TEST_F(MapRoads, EachLevelHasItsRoadBeginningBehindItsStart) {
  ASSERT_EQ(lines_->size(), static_cast<std::size_t>(vehicle::kLevelCount));
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    const std::vector<Vec3> real = vehicle::road_centre_line(level);
    const std::vector<Vec3>& laid = (*lines_)[static_cast<std::size_t>(level)];
    ASSERT_GT(laid.size(), real.size());
    // The real line is inside it (but for a last sample a sliver from the one before it).
    const auto lead = static_cast<std::size_t>(std::lround(render::kRoadLeadIn / 2));
    for (std::size_t i = 0; i + 1 < real.size(); ++i)
      ASSERT_EQ(laid[lead + i], real[i]) << "level " << level + 1;
    const Vec3 &last = real.back(), &before = real[real.size() - 2];
    EXPECT_TRUE(laid[lead + real.size() - 1] == last ||
                std::hypot(last.x - before.x, last.z - before.z) < 0.5f)
        << "level " << level + 1;
  }
  const physics::HeightGrid small(65, 65, 1.0f);
  EXPECT_TRUE(render::map_road_lines(small).empty()) << "a grid that is not the map has no roads";
}

TEST_F(MapRoads, TheStripLiesOnTheGroundAsWideAsTheRoadFacingUp) {
  ASSERT_FALSE(mesh_->vertices.empty());
  for (std::size_t i = 0; i + 1 < mesh_->vertices.size(); i += 2) {
    const Vec3 l = at(static_cast<std::uint32_t>(i)), r = at(static_cast<std::uint32_t>(i + 1));
    for (const Vec3& p : {l, r}) {
      const float above = p.y - grid().height(p.x, p.z);
      ASSERT_GE(above, render::kRoadLift - 1e-4f);
      ASSERT_LE(above, render::kRoadLift + 0.05f);
    }
    // A strip's pair of vertices, or the asphalt's laid again at a junction.
    const float across = std::hypot(r.x - l.x, r.z - l.z);
    ASSERT_TRUE(std::fabs(across - 2 * render::kRoadStripHalf) < 1e-3f ||
                std::fabs(across - 2 * render::kAsphaltHalf) < 1e-3f)
        << across;
  }
  for (std::size_t k = 0; k < mesh_->indices.size(); k += 3) {
    const Vec3 a = at(mesh_->indices[k]), b = at(mesh_->indices[k + 1]),
               c = at(mesh_->indices[k + 2]);
    ASSERT_GT(cross(b - a, c - a).y, 0.0f)
        << "triangle " << k / 3 << " faces down: " << a.x << "," << a.z << " " << b.x << "," << b.z
        << " " << c.x << "," << c.z;
  }
}

TEST_F(MapRoads, EveryCentreLineSampleIsUnderAStrip) {
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    const std::vector<Vec3> real = vehicle::road_centre_line(level);
    for (std::size_t i = 0; i < real.size(); i += 3) {
      // A little off the centre, so a point never sits exactly on a shared diagonal.
      const float x = real[i].x + 0.37f, z = real[i].z + 0.21f;
      ASSERT_FALSE(covering(x, z).empty()) << "level " << level + 1 << " sample " << i;
      ASSERT_FALSE(covering(x, z, true).empty())
          << "level " << level + 1 << " sample " << i << " (coarse)";
    }
  }
}

TEST_F(MapRoads, AStretchTwoLevelsShareIsLaidOnce) {
  // Levels 2 and 15 leave the same start the same way for the first straight metres.
  const vehicle::CourseDef& two = vehicle::course(1);
  const vehicle::CourseDef& fifteen = vehicle::course(14);
  ASSERT_EQ(two.start, fifteen.start);
  const std::vector<Vec3> line = vehicle::road_centre_line(14);
  int shared = 0;
  for (std::size_t i = 3; i < 10; ++i) {
    const std::vector<int> under = covering(line[i].x + 0.3f, line[i].z + 0.2f);
    ASSERT_EQ(under.size(), 1u) << "sample " << i;
    shared += under[0] == 1;  // level 2's priority
  }
  EXPECT_EQ(shared, 7);
}

TEST(RoadDistance, MetresToTheNearestCentreLineCappedAtTheReach) {
  const physics::HeightGrid g(41, 41, 1.0f);
  const std::vector<std::vector<Vec3>> lines{{{5, 0, 20}, {35, 0, 20}}};
  const std::vector<float> d = render::road_distance(g, lines, 8.0f);
  const auto at = [&](int i, int j) { return d[static_cast<std::size_t>(j * 41 + i)]; };
  EXPECT_FLOAT_EQ(at(20, 20), 0.0f);
  EXPECT_FLOAT_EQ(at(20, 23), 3.0f);
  EXPECT_FLOAT_EQ(at(2, 20), 3.0f);  // past the end
  EXPECT_FLOAT_EQ(at(20, 0), 8.0f);  // beyond the reach
  EXPECT_NEAR(at(38, 24), 5.0f, 1e-5f);
}

}  // namespace

namespace {

// What a driver sees on top at (x, z): the u across the road texture of the surface drawn last
// there (the asphalt laid again at junctions over everything, else the topmost road's strip), or
// -1 where no road is.
float top_u(const render::RoadMesh& m, float x, float z) {
  float best_u = -1;
  int best_rank = -1;
  const auto at = [&](std::uint32_t i) {
    const float* p = m.vertices[i].pos;
    return Vec3{p[0], p[1], p[2]};
  };
  for (const render::RoadPiece& piece : m.pieces) {
    if (x < piece.lo.x - 1 || x > piece.hi.x + 1 || z < piece.lo.z - 1 || z > piece.hi.z + 1)
      continue;
    for (const bool asphalt : {false, true}) {
      const render::IndexRange& r = asphalt ? piece.asphalt : piece.lods[0];
      const int rank = (asphalt ? 2 * m.priorities : m.priorities) - piece.priority;
      if (rank <= best_rank) continue;
      for (int k = r.first; k < r.first + r.count; k += 3) {
        const std::uint32_t ia = m.indices[static_cast<std::size_t>(k)],
                            ib = m.indices[static_cast<std::size_t>(k + 1)],
                            ic = m.indices[static_cast<std::size_t>(k + 2)];
        const Vec3 a = at(ia), b = at(ib), c = at(ic);
        const float d = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
        const float wb = ((z - a.z) * (c.x - a.x) - (x - a.x) * (c.z - a.z)) / d;
        const float wc = ((b.z - a.z) * (x - a.x) - (b.x - a.x) * (z - a.z)) / d;
        if (wb < 0 || wc < 0 || wb + wc > 1) continue;
        best_u = m.vertices[ia].uv[0] * (1 - wb - wc) + m.vertices[ib].uv[0] * wb +
                 m.vertices[ic].uv[0] * wc;
        best_rank = rank;
        break;
      }
    }
  }
  return best_u;
}

}  // namespace

TEST_F(MapRoads, WhereRoadsMeetNoVergeLiesAcrossEitherRoad) {
  int checked = 0;
  for (int level = 0; level < vehicle::kLevelCount; ++level) {
    const std::vector<Vec3>& line = (*lines_)[static_cast<std::size_t>(level)];
    for (std::size_t i = 1; i + 1 < line.size(); i += 2) {
      const Vec3 dir =
          render::normalize({line[i + 1].x - line[i - 1].x, 0, line[i + 1].z - line[i - 1].z});
      const Vec3 right{dir.z, 0, -dir.x};
      // Across the lanes, not the edge lines.
      for (const float across : {-3.0f, -1.5f, 0.4f, 1.5f, 3.0f}) {
        const Vec3 p = line[i] + right * across;
        const float u = top_u(*mesh_, p.x, p.z);
        ASSERT_GT(u, render::kRoadPaint.verge)
            << "level " << level + 1 << " sample " << i << " at " << across;
        ASSERT_LT(u, 1 - render::kRoadPaint.verge)
            << "level " << level + 1 << " sample " << i << " at " << across;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 5000);
}
