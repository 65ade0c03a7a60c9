#include "render/finish_gate.h"

#include <algorithm>
#include <cmath>

namespace render {

MeshData finish_gate_mesh(const engine::Vec3& half) {
  MeshData m;
  const float ground = -half.y, z = -half.z, x = half.x + 0.6f;
  const Material stripes{rgba8(1, 1, 1), Tile::kStripes};
  const Material cap{rgba8(0.9f, 0.9f, 0.9f), Tile::kWhite};
  const Material checker{rgba8(1, 1, 1), Tile::kChecker};
  const Material frame{rgba8(0.85f, 0.12f, 0.10f), Tile::kWhite};
  const Material pole{rgba8(0.80f, 0.80f, 0.82f), Tile::kMetal};
  // Posts reach into the ground, so a shoulder that falls away leaves no gap under them.
  for (const float side : {-1.0f, 1.0f})
    m.prism({side * x, 0, z}, 1, ground - 1.0f, ground + 5.6f, 0.28f, 10, stripes, cap);
  // The banner: square chequer cells on both faces, in a red frame.
  const float top = ground + 5.3f, bottom = ground + 4.3f, h = top - bottom;
  const int cells = std::max(1, static_cast<int>(std::round(2 * x / h)));
  const float w = 2 * x / static_cast<float>(cells);
  for (int i = 0; i < cells; ++i) {
    const float x0 = -x + w * static_cast<float>(i);
    m.box({x0 + w / 2, (top + bottom) / 2, z}, {w / 2, h / 2, 0.05f}, checker, 0x30);
  }
  m.box({0, top + 0.08f, z}, {x, 0.08f, 0.09f}, frame);
  m.box({0, bottom - 0.08f, z}, {x, 0.08f, 0.09f}, frame);
  // The flag beside the gate, flying back and away from the road, so a driver coming up to the
  // gate sees its face; the wind moves it more the farther from the pole.
  const float fx = x + 2.4f, fy = ground + 6.2f;
  m.prism({fx, 0, z}, 1, ground - 0.5f, fy + 0.5f, 0.07f, 6, pole, pole);
  const std::size_t first = m.vertices.size();
  constexpr int kStrips = 6;
  constexpr float kStrip = 0.32f, kFly = 35.0f * engine::kDegToRad;
  for (int i = 0; i < kStrips; ++i)
    m.box({0, fy - 0.45f, 0.08f + kStrip * (static_cast<float>(i) + 0.5f)},
          {0.015f, 0.45f, kStrip / 2}, checker, 0x03);
  const float c = std::cos(kFly), sn = std::sin(kFly);
  for (std::size_t i = first; i < m.vertices.size(); ++i) {
    LitVertex& v = m.vertices[i];
    const float along = v.pos[2];
    v.sway = static_cast<std::uint8_t>(std::clamp(along / (kStrip * kStrips), 0.0f, 1.0f) * 255.0f);
    // Turned about the pole (145 degrees about y): from +z to back along the road and outwards.
    const float px = v.pos[0], nx = v.normal[0], nz = v.normal[2];
    v.pos[0] = fx - px * c + along * sn;
    v.pos[2] = z - px * sn - along * c;
    v.normal[0] = -nx * c + nz * sn;
    v.normal[2] = -nx * sn - nz * c;
  }
  return m;
}

MeshData beacon_mesh() {
  MeshData m;
  const Material gem{rgba8(1.0f, 0.82f, 0.12f), Tile::kWhite, 170};
  m.blob({0, 0, 0}, {0.9f, 1.5f, 0.9f}, gem, 1, false);
  return m;
}

}  // namespace render
