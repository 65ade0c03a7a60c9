#pragma once
// The fifteen levels as courses on one map: where the truck starts (the level start table), the
// level's time limit, and the road it drives, as control points on the map from the start to the
// finish. The map's landform passes through every start just under its height, so a truck placed
// there settles onto the road.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math.h"
#include "physics/height_grid.h"
#include "physics/landform.h"
#include "physics/terrain_generator.h"
#include "vehicle/level_starts.h"
#include "vehicle/route.h"
#include "vehicle/winding.h"

namespace vehicle {

inline constexpr float kMapSize = 512;
inline constexpr float kRoadHalfWidth = 4.5f;
// The seed of the map's noise, and of what is scattered over it.
inline constexpr std::uint32_t kMapSeed = 0x7eca11u;

struct MapPoint {
  float x = 0, z = 0;
};

// A level's row of the start table with the road it drives.
struct CourseDef {
  engine::Vec3 start;              // the truck's ground-level origin
  engine::Vec3 start_euler;        // degrees, the engine's z-x-y order
  int time_limit = 90;             // seconds on the level clock
  std::span<const MapPoint> path;  // road control points; the first is the start
};

const CourseDef& course(int level);

// The centre line of a level's road in the ground plane (y = 0), a sample every couple of metres:
// the control points smoothed, with the road's bends where the course winds. The map gives the
// same line its heights.
std::vector<engine::Vec3> road_centre_line(int level);

// A box standing on the road at the end of a course, long side across the road.
struct FinishZone {
  engine::Vec3 center;
  float heading = 0;  // degrees about y, the direction of travel into it
  engine::Vec3 half_extents{6.5f, 3.0f, 4.0f};
};

// The lake in the map's north-east; `surface` is the water's height.
struct Lake {
  float x = 0, z = 0, radius = 0, surface = 0;
};

// Everything the map is made of, built once per gameplay scene.
class WorldMap {
 public:
  WorldMap();
  const physics::Landform& landform() const { return landform_; }
  const Route& route(int level) const { return routes_[static_cast<std::size_t>(level)]; }
  FinishZone finish(int level) const;
  // Poses along a course every `spacing` metres, for resetting a truck that came to grief.
  std::vector<std::pair<engine::Vec3, float>> checkpoints(int level, float spacing = 50.0f) const;
  const Lake& lake() const { return lake_; }
  const std::shared_ptr<const physics::HeightGrid>& terrain() const { return terrain_; }

 private:
  physics::Landform landform_;
  std::vector<Route> routes_;
  Lake lake_;
  std::shared_ptr<const physics::HeightGrid> terrain_;
};

}  // namespace vehicle
