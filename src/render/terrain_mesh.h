#pragma once
// The terrain as the GPU draws it: square chunks of the height grid, each drawable at four
// levels of detail. A chunk next to a coarser one stitches its edge to the coarser spacing, so
// the two meet vertex for vertex and no crack opens between them. The index patterns are the
// same for every chunk (indices local to its block of vertices), so they are stored once.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "render/mesh_data.h"

namespace physics {
class HeightGrid;
}

namespace render {

inline constexpr int kChunkCells = 32;
inline constexpr int kChunkSide = kChunkCells + 1;  // vertices along a chunk's edge
inline constexpr std::array<int, 4> kLodSteps{4, 8, 16, 32};
inline constexpr int kLodCount = static_cast<int>(kLodSteps.size());

// Edges of a chunk, as bits of a stitch mask.
enum ChunkEdge : unsigned { kEdgeWest = 1, kEdgeEast = 2, kEdgeSouth = 4, kEdgeNorth = 8 };

struct TerrainVertex {
  float pos[3];
  Rgba8 color;    // the ground's colour with the sun's light and the shade of trees in it
  Rgba8 weights;  // grass, dirt, rock, snow
};
static_assert(sizeof(TerrainVertex) == 20, "packed for the GPU");

struct IndexRange {
  int first = 0, count = 0;  // in indices
};

struct TerrainChunk {
  engine::Vec3 lo, hi;  // bounds in the grid's frame
  int base_vertex = 0;
  int cx = 0, cz = 0;  // position in the chunk grid
};

// What the ground's colour is made from, one value per grid sample (an empty vector: none).
struct GroundInputs {
  std::vector<float> road_distance;  // metres to the nearest road's centre line
  std::vector<float> shoulder;       // 1 on a road, fading out over its shoulders
  std::vector<float> shade;          // 1 under open sky, less under trees
  std::optional<float> water_level;
};

class TerrainMesh {
 public:
  static TerrainMesh build(const physics::HeightGrid& grid, const GroundInputs& inputs);

  const std::vector<TerrainVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint16_t>& indices() const { return indices_; }
  const std::vector<TerrainChunk>& chunks() const { return chunks_; }
  int chunks_x() const { return chunks_x_; }
  int chunks_z() const { return chunks_z_; }
  // The triangles of a chunk at `lod` whose edges in `stitched` meet a chunk one level coarser.
  IndexRange pattern(int lod, unsigned stitched) const;
  // Lets go of the vertices once the GPU has them; the chunks and patterns stay.
  void drop_vertices() {
    vertices_.clear();
    vertices_.shrink_to_fit();
  }

  // How far the ground under a road's surface is pressed down where it cannot be seen, so a
  // coarse level of detail never pokes through the road.
  static constexpr float kUnderRoadDrop = 0.35f;

 private:
  std::vector<TerrainVertex> vertices_;
  std::vector<std::uint16_t> indices_;
  std::vector<TerrainChunk> chunks_;
  std::array<IndexRange, kLodCount * 16> patterns_{};
  int chunks_x_ = 0, chunks_z_ = 0;
};

// The level of detail of each chunk seen from `eye`: by the distance to its bounds against
// `distances` (one per level boundary), then made finer where needed so that neighbours differ
// by at most one level.
std::vector<int> pick_lods(const TerrainMesh& mesh, const engine::Vec3& eye_in_grid,
                           const std::array<float, kLodCount - 1>& distances);
// The stitch mask of chunk `index` given every chunk's level: the edges whose neighbour is coarser.
unsigned stitch_mask(const TerrainMesh& mesh, const std::vector<int>& lods, int index);

// The triangles of one pattern, for tests: grid coordinates (i, j) of each corner within a chunk.
std::vector<std::array<std::array<int, 2>, 3>> pattern_triangles(int lod, unsigned stitched);

}  // namespace render
