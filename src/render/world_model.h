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

// What a box stands for, which decides how it is drawn.
enum class SolidKind {
  kPlain,      // a box in its colour
  kCargo,      // a crate
  kTruckPart,  // a collider of a truck that is drawn by its model instead
  kBeacon,     // the marker spinning over a finish
};

// A box: the unit cube (-1..1) under `model`.
struct Solid {
  Mat4 model;
  engine::Color color;
  SolidKind kind = SolidKind::kPlain;
  int id = 0;  // tells crates apart, for their markings
};

// A truck drawn by its model: the truck of the table at `index`, its frame in the world.
struct TruckView {
  int index = 0;
  Mat4 pose;
  float brake = 0;  // 0..1, lights the brake lamps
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
  int truck = -1;  // the entry of `trucks` it belongs to, if any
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
  std::vector<TruckView> trucks;
  std::vector<TerrainPatch> terrain;
  std::vector<Wheel> wheels;
  std::vector<FinishMarker> finishes;
  std::optional<float> water_level;
  // The truck the chase camera follows, and its object: a new object is a new level or a retry.
  std::optional<Pose> focus;
  const void* focus_object = nullptr;
  // Game time, for what moves by itself (trees in the wind, the water, the flag).
  double seconds = 0;
  bool empty() const { return solids.empty() && terrain.empty() && wheels.empty() && !focus; }
};

// Reads the world from the live objects active in the hierarchy.
WorldModel read_world(const engine::Engine& engine);

}  // namespace render
