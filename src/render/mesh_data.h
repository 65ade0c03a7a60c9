#pragma once
// Geometry on the CPU before it goes to the GPU: the vertex of everything lit at draw time
// (trucks, boxes, props, the finish gate) and builders for boxes, prisms and cones. Every
// triangle is wound so that cross(b - a, c - a) points out of the solid; through the view's
// mirrored z that is clockwise on screen, which is what the renderer culls by.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "render/atlas.h"

namespace render {

struct Rgba8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

Rgba8 rgba8(float r, float g, float b, float a = 1);

// How a surface looks: its colour times the atlas tile, and whether it glows.
struct Material {
  Rgba8 color;
  Tile tile = Tile::kWhite;
  std::uint8_t glow = 0;  // 255: shown at full brightness whatever the light
  // Lamps that light up with the truck's controls: 1 brake lights.
  std::uint8_t lamp = 0;
  // Takes the colour of the instance it is drawn for (a prop's own shade of green).
  bool tinted = false;
};

struct LitVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  Rgba8 color;
  // sway: how much of the wind moves it (trees); tinted: 255 takes the instance's colour.
  std::uint8_t glow, lamp, sway, tinted;
};
static_assert(sizeof(LitVertex) == 40, "packed for the GPU");

class MeshData {
 public:
  std::vector<LitVertex> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangles() const { return indices.size() / 3; }
  void append(const MeshData& other);

  // A quad a-b-c-d (in order round its edge) facing `normal`, the tile across it once.
  // `mirror` runs the tile the other way across (from b to a).
  void quad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
            const engine::Vec3& d, const Material& m, bool mirror = false);
  // An axis-aligned box; `faces` leaves out faces no one sees (bit k: +x, -x, +y, -y, +z, -z).
  void box(const engine::Vec3& center, const engine::Vec3& half, const Material& m,
           unsigned faces = 0x3f);
  // A box turned about its x axis by `pitch` degrees (a raked windscreen).
  void box_pitched(const engine::Vec3& center, const engine::Vec3& half, float pitch,
                   const Material& m);
  // A prism of `sides` round an axis (0 x, 1 y, 2 z) from `a` to `b` along it; smooth sides, flat
  // caps when `caps`. The tile wraps once round the sides.
  void prism(const engine::Vec3& center, int axis, float a, float b, float radius, int sides,
             const Material& side, const Material& cap, bool caps = true);
  // A cone standing on y from `base` up to `base + height`, `sides` faces, no floor.
  void cone(const engine::Vec3& base, float radius, float height, int sides, const Material& m);
  // A crown: a ring of `sides` at `ring` above `base`, radius `radius`, closed by a point below
  // it at `base` and one at `top` above it.
  void dome(const engine::Vec3& base, float radius, float ring, float top, int sides,
            const Material& m);
  // A closed blob: an octahedron, its faces split in four when `split`, squashed to `radii` and
  // jittered by `seed` (a treetop, a rock).
  void blob(const engine::Vec3& center, const engine::Vec3& radii, const Material& m,
            std::uint32_t seed, bool split = true);

  // Marks every vertex from `first` on as moved by the wind, more the higher above `ground`.
  void set_sway(std::size_t first, float ground, float height);

 private:
  std::uint32_t vertex(const engine::Vec3& p, const engine::Vec3& n, float u, float v,
                       const Material& m);
};

}  // namespace render
