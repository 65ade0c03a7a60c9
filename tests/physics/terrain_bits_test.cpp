// The terrain's fast paths give the bits of the plain functions they stand in for: the noise that
// keeps its last lattice cells, and the landform's row of heights. A map generated either way is
// the same map, so levels, hashes and recordings stay as they are.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "physics/landform.h"
#include "physics/terrain_generator.h"

namespace {

TEST(TerrainBits, KeptCellNoiseIsPlainNoiseBitForBit) {
  struct Walk {
    std::uint32_t seed;
    float x0, z0, step;  // a row walked along x, then the next row, as a grid is read
  };
  const Walk walks[] = {
      {.seed = 1, .x0 = 0, .z0 = 0, .step = 1.0f / 110},
      {.seed = 0x9e3779b9u, .x0 = -3.7f, .z0 = -0.2f, .step = 0.013f},  // negative cells
      {.seed = 7, .x0 = 1.999f, .z0 = 2.999f, .step = 0.0005f},         // across cell edges
      {.seed = 42, .x0 = 100, .z0 = -50, .step = 0.37f},                // a new cell each read
  };
  for (const Walk& w : walks) {
    physics::TerrainNoise kept(w.seed);
    int differing = 0;
    for (int j = 0; j < 40; ++j)
      for (int i = 0; i < 40; ++i) {
        const float x = w.x0 + static_cast<float>(i) * w.step;
        const float z = w.z0 + static_cast<float>(j) * w.step;
        differing += std::bit_cast<std::uint32_t>(kept.at(x, z)) !=
                     std::bit_cast<std::uint32_t>(physics::terrain_noise(w.seed, x, z));
      }
    EXPECT_EQ(differing, 0) << "seed " << w.seed;
  }
  // Jumping back to a cell read before, and between seeds, still reads the right corners.
  physics::TerrainNoise kept(5);
  for (const float x : {0.5f, 9.5f, 0.25f, -9.5f, 0.5f})
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.at(x, 1.5f)),
              std::bit_cast<std::uint32_t>(physics::terrain_noise(5, x, 1.5f)))
        << x;
}

TEST(TerrainBits, RowOfLandformHeightsIsEachHeightBitForBit) {
  const physics::Landform land({{.x = 10, .z = 20, .height = 30},
                                {.x = 250, .z = 40, .height = -5},
                                {.x = 120, .z = 300, .height = 60},
                                {.x = 121, .z = 301, .height = 12}});
  // Row lengths around the four lanes the row is worked in, so the tail is covered too.
  for (const int n : {0, 1, 3, 4, 5, 8, 11, 257}) {
    std::vector<float> row(static_cast<std::size_t>(n), -1.0f);
    land.heights_along_x(0, 2.0f, 37.0f, n, row.data());
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(row[static_cast<std::size_t>(i)]),
                std::bit_cast<std::uint32_t>(land.height(static_cast<float>(i) * 2.0f, 37.0f)))
          << "n " << n << " i " << i;
  }
}

}  // namespace
