#pragma once
// Builds a terrain height grid from a recipe: seeded noise hills over a landform, a mountain rim at
// the map's edge, and roads pressed flat into it with sloped shoulders. Near roads the noise fades,
// so the ground meets a road without cliffs. The same recipe always gives the same grid.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "physics/height_grid.h"
#include "physics/landform.h"

namespace physics {

// A road as a dense centre line: x and z on the map, y the road surface there.
struct TerrainRoad {
  std::vector<engine::Vec3> points;
  float half_width = 4;
};

struct TerrainRecipe {
  std::uint32_t seed = 1;
  int samples = 513;  // per side
  float cell = 1;     // metres between samples
  const Landform* landform = nullptr;
  float noise_amplitude = 7;
  float noise_wavelength = 110;
  // Distance from a road over which the noise grows to its full amplitude.
  float noise_clearance = 55;
  // Width of the strip beside a road that blends it into the ground.
  float shoulder = 11;
  float rim_height = 28;
  float rim_width = 24;
  std::vector<TerrainRoad> roads;
};

HeightGrid generate_terrain(const TerrainRecipe& recipe);

// Smooth value noise in [-1, 1], a few octaves; exposed for tests of its determinism.
float terrain_noise(std::uint32_t seed, float x, float z);

// terrain_noise to the same bits, for points read one after another across a grid: it keeps the
// lattice corners of the last cell it read in each octave.
class TerrainNoise {
 public:
  explicit TerrainNoise(std::uint32_t seed) : seed_(seed) {}
  float at(float x, float z);

 private:
  static constexpr int kOctaves = 4;
  struct Cell {
    std::int32_t ix = 0, iz = 0;
    float a = 0, b = 0, c = 0, d = 0;
    bool valid = false;
  };
  std::uint32_t seed_;
  std::array<Cell, kOctaves> cells_{};
};

}  // namespace physics
