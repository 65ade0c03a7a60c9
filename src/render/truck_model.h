#pragma once
// The look of each truck of the garage, built from its row of the truck table: the chassis rails,
// the cab with its glass, grille, lamps and mirrors, the body on the bed (dropside, flatbed,
// tipper or timber rack, standing where the bed's colliders stand), mudguards, and a wheel to
// spin and steer on each hub. Meshes are in the truck's frame: the origin on the ground midway
// between the outer axles, z forward, y up.
#include <array>

#include "render/mesh_data.h"
#include "vehicle/truck_spec.h"

namespace render {

enum class BodyStyle : std::uint8_t { kDropside, kFlatbed, kTipper, kTimber };

struct TruckLook {
  BodyStyle body = BodyStyle::kDropside;
  int exhausts = 1;        // stacks behind the cab
  bool light_bar = false;  // lamps on the cab's roof, for the trucks that go off road
  bool deflector = false;  // an air deflector on the roof
  bool fuel_tank = false;  // a tank under the cab's side
  bool chrome = false;     // a bright bumper and stacks rather than painted ones
};

// The look of the truck of garage index `index` (the truck table's order).
const TruckLook& truck_look(int index);

// Everything of the truck but its wheels.
MeshData truck_body_mesh(const vehicle::TruckSpec& spec, const TruckLook& look);
// One wheel of the truck: the tyre round the x axis (its axle), the rim on both faces.
MeshData truck_wheel_mesh(const vehicle::TruckSpec& spec);
// The width of the truck's tyres.
float tyre_width(const vehicle::TruckSpec& spec);

// A cargo box of edge 2 (the unit cube of the world model), planks and a frame on each face.
MeshData crate_mesh(bool marked);

}  // namespace render
