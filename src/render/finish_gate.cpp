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
  // The flag beside the gate, flying back along the road.
  const float fx = x + 2.4f, fy = ground + 6.2f;
  m.prism({fx, 0, z}, 1, ground - 0.5f, fy + 0.5f, 0.07f, 6, pole, pole);
  const std::size_t first = m.vertices.size();
  const int strips = 6;
  for (int i = 0; i < strips; ++i) {
    const float z0 = z + 0.08f + 0.32f * static_cast<float>(i);
    m.box({fx, fy - 0.45f, z0 + 0.16f}, {0.015f, 0.45f, 0.16f}, checker, 0x03);
  }
  for (std::size_t i = first; i < m.vertices.size(); ++i) {
    const float t = std::clamp((m.vertices[i].pos[2] - z) / (0.32f * strips), 0.0f, 1.0f);
    m.vertices[i].sway = static_cast<std::uint8_t>(t * 255.0f);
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
