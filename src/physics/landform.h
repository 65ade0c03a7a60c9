#pragma once
// The large shape of a terrain: a surface through a set of height anchors that lies level around
// each anchor and slopes between them (inverse-distance weighting of a high power), so a plateau
// stays a plateau and the climb between two heights sits between their anchors. Roads take their
// heights from it and the terrain adds its noise on top, so a road and the ground beside it agree
// wherever the road goes.
#include <vector>

namespace physics {

struct HeightAnchor {
  float x = 0, z = 0, height = 0;
};

class Landform {
 public:
  explicit Landform(std::vector<HeightAnchor> anchors);
  float height(float x, float z) const;
  // height(x0 + i * step, z) for i in [0, n), to the same bits: a row of points at once lets
  // the compiler run several of them side by side through each anchor.
  void heights_along_x(float x0, float step, float z, int n, float* out) const;
  const std::vector<HeightAnchor>& anchors() const { return anchors_; }

 private:
  std::vector<HeightAnchor> anchors_;
};

}  // namespace physics
