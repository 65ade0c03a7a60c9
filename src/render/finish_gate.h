#pragma once
// The finish zone as a player sees it: a gate over the road where the zone begins, with a
// chequered banner, and a flag on a pole beside it that waves in the wind; and the marker that
// spins over the zone.
#include "engine/math.h"
#include "render/mesh_data.h"

namespace render {

// In the zone's frame: its centre at the origin, the road `half.y` below, travel along +z.
MeshData finish_gate_mesh(const engine::Vec3& half);
// A gem of edge about 2, glowing: what the spinning marker looks like.
MeshData beacon_mesh();

}  // namespace render
