// The terrain's chunks and levels of detail: every pattern covers its chunk once, faces up, and
// meets a neighbour one level coarser edge for edge, so no crack can open; levels fall off with
// distance and never jump by two between neighbours; chunks out of view are left out.
#include "render/terrain_mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "physics/height_grid.h"
#include "render/frustum.h"

namespace {

using render::kChunkCells;
using render::kLodCount;
using Tri = std::array<std::array<int, 2>, 3>;
using Edge = std::pair<std::array<int, 2>, std::array<int, 2>>;

// Twice the signed area in the ground plane, positive for a triangle facing up (x right of z).
long long doubled_area(const Tri& t) {
  const long long ax = t[1][0] - t[0][0], az = t[1][1] - t[0][1];
  const long long bx = t[2][0] - t[0][0], bz = t[2][1] - t[0][1];
  return az * bx - ax * bz;
}

Edge edge(std::array<int, 2> a, std::array<int, 2> b) {
  return a < b ? Edge{a, b} : Edge{b, a};
}

// The edges used by one triangle only: the outline of what the pattern covers.
std::set<Edge> outline(const std::vector<Tri>& tris) {
  std::map<Edge, int> uses;
  for (const Tri& t : tris)
    for (int k = 0; k < 3; ++k)
      ++uses[edge(t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)])];
  std::set<Edge> out;
  for (const auto& [e, n] : uses)
    if (n == 1) out.insert(e);
  return out;
}

// The outline's edges along one side of the chunk, as segments of that side's coordinate.
std::set<std::pair<int, int>> side(const std::set<Edge>& edges, unsigned which) {
  std::set<std::pair<int, int>> out;
  for (const Edge& e : edges) {
    const auto& [a, b] = e;
    const bool west = a[0] == 0 && b[0] == 0, east = a[0] == kChunkCells && b[0] == kChunkCells;
    const bool south = a[1] == 0 && b[1] == 0, north = a[1] == kChunkCells && b[1] == kChunkCells;
    if ((which == render::kEdgeWest && west) || (which == render::kEdgeEast && east))
      out.insert({std::min(a[1], b[1]), std::max(a[1], b[1])});
    if ((which == render::kEdgeSouth && south) || (which == render::kEdgeNorth && north))
      out.insert({std::min(a[0], b[0]), std::max(a[0], b[0])});
  }
  return out;
}

TEST(TerrainPatterns, EachCoversItsChunkOnceFacingUp) {
  for (int lod = 0; lod < kLodCount; ++lod)
    for (unsigned mask = 0; mask < 16; ++mask) {
      SCOPED_TRACE("lod " + std::to_string(lod) + " stitched " + std::to_string(mask));
      const std::vector<Tri> tris = render::pattern_triangles(lod, mask);
      long long area = 0;
      for (const Tri& t : tris) {
        ASSERT_GT(doubled_area(t), 0) << "a triangle faces down or has no area";
        area += doubled_area(t);
      }
      EXPECT_EQ(area, 2LL * kChunkCells * kChunkCells);
      // Inside, every edge is shared: the only outline is the chunk's square.
      for (const Edge& e : outline(tris)) {
        const auto& [a, b] = e;
        const bool on_side = (a[0] == b[0] && (a[0] == 0 || a[0] == kChunkCells)) ||
                             (a[1] == b[1] && (a[1] == 0 || a[1] == kChunkCells));
        EXPECT_TRUE(on_side) << "a hole at (" << a[0] << "," << a[1] << ")-(" << b[0] << "," << b[1]
                             << ")";
      }
    }
}

TEST(TerrainPatterns, AStitchedEdgeMeetsTheCoarserNeighbourVertexForVertex) {
  const std::array<std::pair<unsigned, unsigned>, 4> facing{
      {{render::kEdgeWest, render::kEdgeEast},
       {render::kEdgeEast, render::kEdgeWest},
       {render::kEdgeSouth, render::kEdgeNorth},
       {render::kEdgeNorth, render::kEdgeSouth}}};
  for (int lod = 0; lod + 1 < kLodCount; ++lod)
    for (const auto& [mine, theirs] : facing) {
      SCOPED_TRACE("lod " + std::to_string(lod) + " edge " + std::to_string(mine));
      const auto fine = side(outline(render::pattern_triangles(lod, mine)), mine);
      const auto coarse = side(outline(render::pattern_triangles(lod + 1, 0)), theirs);
      EXPECT_EQ(fine, coarse);
      // Unstitched, the same edge would have had twice the vertices: the crack this prevents.
      EXPECT_EQ(side(outline(render::pattern_triangles(lod, 0)), mine).size(), 2 * coarse.size());
    }
}

TEST(TerrainPatterns, CoarserLevelsHaveAQuarterOfTheTriangles) {
  for (int lod = 0; lod + 1 < kLodCount; ++lod)
    EXPECT_EQ(render::pattern_triangles(lod, 0).size(),
              4 * render::pattern_triangles(lod + 1, 0).size());
  EXPECT_EQ(render::pattern_triangles(0, 0).size(),
            static_cast<std::size_t>(2 * (kChunkCells / render::kLodSteps[0]) *
                                     (kChunkCells / render::kLodSteps[0])));
}

class TerrainChunks : public ::testing::Test {
 protected:
  TerrainChunks() : grid_(257, 257, 1.0f) {
    for (int j = 0; j < 257; ++j)
      for (int i = 0; i < 257; ++i)
        grid_.at(i, j) =
            3.0f * std::sin(static_cast<float>(i) * 0.05f) + 0.01f * static_cast<float>(j);
    mesh_ = render::TerrainMesh::build(grid_, {});
  }
  physics::HeightGrid grid_;
  render::TerrainMesh mesh_;
};

TEST_F(TerrainChunks, ChunksTileTheGridWithTheirOwnBounds) {
  ASSERT_EQ(mesh_.chunks_x(), 8);
  ASSERT_EQ(mesh_.chunks_z(), 8);
  ASSERT_EQ(mesh_.vertices().size(),
            mesh_.chunks().size() * render::kChunkSide * render::kChunkSide);
  for (const render::TerrainChunk& c : mesh_.chunks()) {
    EXPECT_FLOAT_EQ(c.hi.x - c.lo.x, kChunkCells);
    EXPECT_FLOAT_EQ(c.hi.z - c.lo.z, kChunkCells);
    for (int k = 0; k < render::kChunkSide * render::kChunkSide; ++k) {
      const render::TerrainVertex& v =
          mesh_.vertices()[static_cast<std::size_t>(c.base_vertex + k)];
      ASSERT_GE(v.pos[1], c.lo.y);
      ASSERT_LE(v.pos[1], c.hi.y);
      // Without roads the ground is where the grid has it.
      ASSERT_FLOAT_EQ(v.pos[1], grid_.height(v.pos[0], v.pos[2]));
    }
  }
}

TEST_F(TerrainChunks, DetailFallsWithDistanceAndNeighboursDifferByOneAtMost) {
  const engine::Vec3 eye{16, 10, 16};
  // Thresholds far closer together than a chunk: only the smoothing keeps the steps to one.
  std::array<float, render::kLodCount - 1> close{};
  for (std::size_t i = 0; i < close.size(); ++i) close[i] = 20.0f + static_cast<float>(i);
  const std::vector<int> lods = render::pick_lods(mesh_, eye, close);
  const int w = mesh_.chunks_x();
  EXPECT_EQ(lods[0], 0) << "the chunk under the eye is the finest";
  EXPECT_EQ(lods.back(), kLodCount - 1) << "the far corner is the coarsest";
  for (int z = 0; z < mesh_.chunks_z(); ++z)
    for (int x = 0; x < w; ++x) {
      const int l = lods[static_cast<std::size_t>(z * w + x)];
      if (x + 1 < w) {
        EXPECT_LE(std::abs(l - lods[static_cast<std::size_t>(z * w + x + 1)]), 1);
      }
      if (z + 1 < mesh_.chunks_z()) {
        EXPECT_LE(std::abs(l - lods[static_cast<std::size_t>((z + 1) * w + x)]), 1);
      }
      const unsigned mask = render::stitch_mask(mesh_, lods, z * w + x);
      // Stitched exactly where the neighbour is coarser.
      EXPECT_EQ((mask & render::kEdgeEast) != 0,
                x + 1 < w && lods[static_cast<std::size_t>(z * w + x + 1)] > l);
      EXPECT_EQ((mask & render::kEdgeNorth) != 0,
                z + 1 < mesh_.chunks_z() && lods[static_cast<std::size_t>((z + 1) * w + x)] > l);
    }
}

TEST_F(TerrainChunks, TheFrustumKeepsWhatIsAheadAndDropsWhatIsBehind) {
  const render::Mat4 vp = render::Mat4::perspective(55, 16.0f / 9, 0.5f, 1000) *
                          render::Mat4::look_at({128, 20, 100}, {128, 0, 160}, {0, 1, 0});
  const render::Frustum f(vp);
  int seen = 0;
  for (const render::TerrainChunk& c : mesh_.chunks()) {
    const bool ahead = c.lo.z >= 128, behind = c.hi.z <= 96;
    const bool visible = f.sees_box(c.lo, c.hi);
    seen += visible;
    if (behind) {
      EXPECT_FALSE(visible) << c.cx << "," << c.cz;
    }
    if (ahead && c.cx >= 3 && c.cx <= 4) {
      EXPECT_TRUE(visible) << c.cx << "," << c.cz;
    }
  }
  EXPECT_GT(seen, 6);
  EXPECT_LT(seen, static_cast<int>(mesh_.chunks().size()));
  EXPECT_FALSE(f.sees_sphere({128, 0, 70}, 5));
  EXPECT_TRUE(f.sees_sphere({128, 0, 200}, 5));
}

}  // namespace
