#pragma once
// The textures the world is drawn with, generated at start-up from fixed seeds (no image files):
// one atlas of small tiles for everything lit at draw time, the terrain's detail texture (a
// pattern per ground material in each channel) and the road's cross-section.
#include <array>
#include <cstdint>
#include <vector>

namespace render {

// The atlas is a 4 x 4 grid of square tiles.
enum class Tile : std::uint8_t {
  kWhite,
  kCrate,
  kCrateMarked,
  kChecker,
  kTread,
  kRim,
  kBark,
  kLeaves,
  kRock,
  kGrille,
  kChevron,
  kPlanks,
  kMetal,
  kWindow,
  kStripes,
  kLamp,
};
inline constexpr int kTileCount = 16;
inline constexpr int kAtlasTiles = 4;  // per side
inline constexpr int kTilePixels = 64;

struct UvRect {
  float u0, v0, u1, v1;
};
// The tile's rectangle in the atlas, kept half a texel inside its edges so filtering never
// reads a neighbour.
UvRect tile_uv(Tile t);

struct Texels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row by row from the top
  std::array<std::uint8_t, 4> at(int x, int y) const;
};

Texels make_atlas();
// R grass, G dirt, B rock, A snow: each a grey pattern around mid-grey that the terrain's shader
// picks by the material weights of the ground under it.
Texels make_terrain_detail();
// Soft clouds that tile, in the red channel: 0 clear sky, 1 thick cloud.
Texels make_cloud_texture();
// Across the road (u: left verge, edge line, lane, centre line, lane, edge line, right verge) by
// a stretch along it (v), the centre line dashed.
Texels make_road_texture();

// Where the painted parts of the road texture lie across it, in u.
struct RoadPaint {
  float verge = 0.09f;       // gravel on either side
  float edge_line = 0.035f;  // white line inside the verge
  float centre_half = 0.012f;
  float dash = 0.5f;  // share of v the centre dash covers
};
inline constexpr RoadPaint kRoadPaint{};

}  // namespace render
