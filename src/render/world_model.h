#pragma once
// What the world renderer draws, read from the live objects each frame: the colliders of the
// physics bodies (terrain heightfields, boxes and compounds of boxes), finish zones, water, and
// stand-ins for the scene objects that have no collider yet (trucks, cargo, beacons). No OpenGL
// here, so it is tested without a window.
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "render/mat4.h"

namespace engine {
class Engine;
}
namespace physics {
class HeightGrid;
}

namespace render {

// A box: the unit cube (-1..1) under `model`.
struct Solid {
  Mat4 model;
  engine::Color color;
};

struct TerrainPatch {
  const physics::HeightGrid* grid = nullptr;
  engine::Vec3 origin;  // where the grid's frame sits in the world
};

struct Wheel {
  engine::Vec3 position;
  engine::Quat rotation;
  float radius = 0.5f;
  float width = 0.4f;
};

// A finish zone: a box standing on the road (the zone's own size; a trigger volume does not tell
// its shape).
struct FinishMarker {
  engine::Vec3 position;
  engine::Quat rotation;
  engine::Vec3 half_extents{6.5f, 3, 4};
};

struct Pose {
  engine::Vec3 position;
  engine::Quat rotation;
};

struct WorldModel {
  std::vector<Solid> solids;
  std::vector<TerrainPatch> terrain;
  std::vector<Wheel> wheels;
  std::vector<FinishMarker> finishes;
  std::optional<float> water_level;
  // The truck the chase camera follows.
  std::optional<Pose> focus;
  bool empty() const { return solids.empty() && terrain.empty() && wheels.empty() && !focus; }
};

// Reads the world from the live objects active in the hierarchy.
WorldModel read_world(const engine::Engine& engine);

}  // namespace render
