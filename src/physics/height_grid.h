#pragma once
// A regular grid of terrain heights: sample (i, j) lies at world (origin_x + i * cell, origin_z +
// j * cell). The samples are stored row by row along x, which is the layout Bullet's heightfield
// reads, so a collider can use them without a copy.
#include <vector>

namespace physics {

class HeightGrid {
 public:
  HeightGrid(int samples_x, int samples_z, float cell, float origin_x = 0, float origin_z = 0);

  int samples_x() const { return nx_; }
  int samples_z() const { return nz_; }
  float cell() const { return cell_; }
  float origin_x() const { return ox_; }
  float origin_z() const { return oz_; }
  float size_x() const { return static_cast<float>(nx_ - 1) * cell_; }
  float size_z() const { return static_cast<float>(nz_ - 1) * cell_; }

  float at(int i, int j) const { return h_[static_cast<std::size_t>(j) * nx_ + i]; }
  float& at(int i, int j) { return h_[static_cast<std::size_t>(j) * nx_ + i]; }
  const std::vector<float>& data() const { return h_; }

  // Height under a world point, interpolated over the same two triangles per cell that the
  // collider uses; points outside the grid read the nearest edge.
  float height(float x, float z) const;
  float min_height() const;
  float max_height() const;
  bool contains(float x, float z) const;

 private:
  int nx_, nz_;
  float cell_, ox_, oz_;
  std::vector<float> h_;
};

}  // namespace physics
