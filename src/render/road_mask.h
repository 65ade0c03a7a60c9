#pragma once
// Where the roads run over a terrain grid, for colouring it: 1 on a road, fading to 0 at its
// edges. The roads are the fifteen courses' centre lines, wound as the map winds them; a grid
// that is not the map's size has none.
#include <vector>

namespace physics {
class HeightGrid;
}

namespace render {

// One value per sample (i, j) of the grid taken at every `stride`-th sample, row by row along x,
// `nx` values a row.
std::vector<float> road_mask(const physics::HeightGrid& grid, int stride, int nx, int nz);

}  // namespace render
