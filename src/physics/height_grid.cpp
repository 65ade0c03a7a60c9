/*
 * Answers height queries on a regular terrain grid by finding the cell under a point and
 * interpolating over one of its two triangles.
 */
#include "physics/height_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace physics {

HeightGrid::HeightGrid(int samples_x, int samples_z, float cell, float origin_x, float origin_z)
    : nx_(samples_x),
      nz_(samples_z),
      cell_(cell),
      ox_(origin_x),
      oz_(origin_z),
      h_(static_cast<std::size_t>(samples_x) * samples_z, 0.0f) {
  assert(samples_x >= 2 && samples_z >= 2 && cell > 0 && "a height grid needs at least one cell");
}

float HeightGrid::height(float x, float z) const {
  const float fx = std::clamp((x - ox_) / cell_, 0.0f, static_cast<float>(nx_ - 1));
  const float fz = std::clamp((z - oz_) / cell_, 0.0f, static_cast<float>(nz_ - 1));
  // On the far edge fx is nx_ - 1; holding i at nx_ - 2 gives u = 1 and keeps at(i + 1, j) inside
  // the grid.
  const int i = std::min(static_cast<int>(fx), nx_ - 2);
  const int j = std::min(static_cast<int>(fz), nz_ - 2);
  const float u = fx - static_cast<float>(i);
  const float v = fz - static_cast<float>(j);
  // Bullet splits each cell along the diagonal from (i, j) to (i + 1, j + 1).
  const float h00 = at(i, j), h10 = at(i + 1, j), h01 = at(i, j + 1), h11 = at(i + 1, j + 1);
  // With h00 = 0, h10 = 1, h11 = 5, u = 0.75 and v = 0.25 this gives 0.75 + 1 = 1.75. On the
  // diagonal both formulas agree, so there is no step.
  if (u >= v) return h00 + (h10 - h00) * u + (h11 - h10) * v;
  return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

float HeightGrid::min_height() const {
  return *std::min_element(h_.begin(), h_.end());
}
float HeightGrid::max_height() const {
  return *std::max_element(h_.begin(), h_.end());
}

bool HeightGrid::contains(float x, float z) const {
  return x >= ox_ && z >= oz_ && x <= ox_ + size_x() && z <= oz_ + size_z();
}

}  // namespace physics
