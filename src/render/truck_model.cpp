/*
 * Builds the truck's meshes from boxes, prisms and quads placed by the vehicle's own dimensions,
 * so a changed row of the truck table reshapes the model without edits here. truck_body_mesh makes
 * one Kit of materials and passes it through the chassis, the cab and the body, each appending to
 * the same MeshData. They read the collider boxes from chassis_parts by fixed position: frame,
 * cab, floor, left, right, rear, head. That order must match the vehicle code, or parts are drawn
 * from the wrong box.
 */
#include "render/truck_model.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "vehicle/truck_geometry.h"

namespace render {
namespace {

using engine::Vec3;

// One row per truck of the table, in its order.
constexpr std::array<TruckLook, vehicle::kTruckCount> kLooks{{
    {.body = BodyStyle::kDropside, .exhausts = 1},                                        // Rover
    {.body = BodyStyle::kDropside, .exhausts = 0, .deflector = true},                     // Courier
    {.body = BodyStyle::kFlatbed, .exhausts = 1},                                         // Flatbed
    {.body = BodyStyle::kTipper, .exhausts = 1, .fuel_tank = true},                       // Tipper
    {.body = BodyStyle::kTimber, .exhausts = 1, .fuel_tank = true},                       // Timber
    {.body = BodyStyle::kDropside, .exhausts = 1, .light_bar = true, .fuel_tank = true},  // Dune
    {.body = BodyStyle::kDropside, .exhausts = 0, .deflector = true, .chrome = true},     // Express
    {.body = BodyStyle::kDropside, .exhausts = 1, .light_bar = true},                     // Ridge
    {.body = BodyStyle::kDropside,
     .exhausts = 2,
     .deflector = true,
     .fuel_tank = true,
     .chrome = true},  // Titan
}};

// Centre of a box given by its bounds; the two ends of an axis may come in either order.
Vec3 mid(float x0, float x1, float y0, float y1, float z0, float z1) {
  return {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
}
// The absolute value lets callers mirror a part by multiplying x by side. With side -1, bounds of
// 0.8 and 1.1 become -0.8 and -1.1, and the half width is still 0.15 rather than negative.
Vec3 half(float x0, float x1, float y0, float y1, float z0, float z1) {
  return {std::fabs(x1 - x0) / 2, std::fabs(y1 - y0) / 2, std::fabs(z1 - z0) / 2};
}
// A box between two corners. Its underside is left out unless asked for: no camera looks up at
// a truck.
void span(MeshData& m, float x0, float x1, float y0, float y1, float z0, float z1,
          const Material& mat, unsigned faces = 0x37) {
  // The default mask 0x37 clears only bit 3, the underside. The masks in this file use bits 0 and
  // 1 for the +x and -x faces, bit 2 for the top, and bits 4 and 5 for the two z faces.
  m.box(mid(x0, x1, y0, y1, z0, z1), half(x0, x1, y0, y1, z0, z1), mat, faces);
}

// Scales the brightness and keeps the hue: the kit's darker paint is the truck's colour at 0.72.
Rgba8 shade(const vehicle::Colour& c, float k) {
  return rgba8(c.r * k, c.g * k, c.b * k);
}

// The materials of one truck, made once so that its chassis, cab and body match.
struct Kit {
  Material paint, paint_dark, chassis, trim, glass, grille, head, tail, amber, reverse, rubber,
      wood;
};

Kit kit_for(const vehicle::TruckSpec& s, const TruckLook& look) {
  Kit k;
  k.paint = {shade(s.colour, 1.0f)};
  k.paint_dark = {shade(s.colour, 0.72f)};
  k.chassis = {rgba8(0.16f, 0.16f, 0.17f), Tile::kMetal};
  // Chrome changes only this material, which the bumper, the stacks, the fuel tank and the metal
  // bars of the bodies share.
  k.trim = look.chrome ? Material{rgba8(0.86f, 0.87f, 0.90f), Tile::kMetal}
                       : Material{rgba8(0.26f, 0.26f, 0.28f), Tile::kMetal};
  k.glass = {rgba8(1, 1, 1), Tile::kWindow};
  k.grille = {rgba8(1, 1, 1), Tile::kGrille};
  k.head = {rgba8(1.0f, 0.97f, 0.85f), Tile::kLamp, 235};
  k.tail = {rgba8(0.95f, 0.10f, 0.08f), Tile::kLamp, 110, 1};
  k.amber = {rgba8(1.0f, 0.62f, 0.10f), Tile::kLamp, 150};
  k.reverse = {rgba8(0.92f, 0.92f, 0.92f), Tile::kLamp, 60};
  k.rubber = {rgba8(0.07f, 0.07f, 0.08f)};
  k.wood = {rgba8(0.72f, 0.54f, 0.34f), Tile::kPlanks};
  return k;
}

// The bed's body, over the colliders the cargo rests against.
void add_body(MeshData& m, const vehicle::TruckSpec& s, const TruckLook& look, const Kit& k) {
  // The references below point into this vector, so it has to stay alive for the whole function.
  const std::vector<vehicle::BoxPart> p = vehicle::chassis_parts(s);
  const vehicle::BoxPart &floor = p[2], &left = p[3], &right = p[4], &rear = p[5], &head = p[6];
  const float fz0 = floor.center.z - floor.half.z, fz1 = floor.center.z + floor.half.z;
  // The height of the left wall stands for both sides, so the two are taken to be equally high.
  // The bed is the floor's upper face, on which the ribs, bars and stakes stand.
  const float fx = floor.half.x, top = left.center.y + left.half.y,
              bed = floor.center.y + floor.half.y;
  switch (look.body) {
    case BodyStyle::kDropside:
    case BodyStyle::kTipper: {
      const bool tipper = look.body == BodyStyle::kTipper;
      m.box(floor.center, floor.half, k.chassis);
      for (const vehicle::BoxPart* w : {&left, &right, &rear, &head})
        m.box(w->center, w->half, k.paint);
      // A rail along the top of each side and ribs down them.
      for (const float side : {-1.0f, 1.0f}) {
        // The rail is 0.12 wide around this line, so it overhangs the floor's edge by 0.04 and
        // covers the wall's top edge from 0.06 below to 0.04 above.
        const float x = side * (fx - 0.02f);
        span(m, x - 0.06f, x + 0.06f, top - 0.06f, top + 0.04f, fz0, fz1, k.paint_dark);
        // Ribs start half a pitch from the rear and stop short of the front 0.2. A bed from z -3
        // to 1 at pitch 1.0 gets them at -2.5, -1.5, -0.5 and 0.5. Only the outward face of each
        // is built, since the rest is hidden against the wall.
        const float pitch = tipper ? 0.7f : 1.0f;
        for (float z = fz0 + pitch * 0.5f; z < fz1 - 0.2f; z += pitch)
          span(m, side * fx - 0.03f, side * fx + 0.03f, bed, top, z - 0.05f, z + 0.05f,
               k.paint_dark, side > 0 ? 0x01u : 0x02u);
      }
      if (tipper) {
        // The cab guard over the cab's back and the ram that tips the body.
        const float ht = head.center.y + head.half.y;
        // The guard is a plate 0.06 thick, level with the headboard's top and reaching 0.55
        // forward of the bed. The ram stands in the gap below it, on the truck's centre line.
        span(m, -fx, fx, ht - 0.06f, ht, fz1, fz1 + 0.55f, k.paint_dark);
        m.prism({0, 0, fz1 + 0.22f}, 1, s.bed_floor - 0.9f, s.bed_floor + 0.35f, 0.09f, 8, k.trim,
                k.trim);
        span(m, -fx, fx, bed - 0.05f, bed + 0.06f, fz0 - 0.12f, fz0 - 0.02f, k.chassis);
      }
      break;
    }
    case BodyStyle::kFlatbed: {
      m.box(floor.center, floor.half, k.wood);
      for (const vehicle::BoxPart* w : {&left, &right, &rear}) m.box(w->center, w->half, k.wood);
      // The headboard as a frame of bars, and stakes at the corners.
      const float ht = head.center.y + head.half.y, hz = head.center.z;
      // The head collider itself is not drawn here. Three uprights and two crossbars stand at its
      // centre plane, the outer uprights pulled in by half their width so they end flush with the
      // floor's edge.
      for (const float x : {-fx + 0.05f, 0.0f, fx - 0.05f})
        span(m, x - 0.05f, x + 0.05f, bed, ht, hz - 0.05f, hz + 0.05f, k.trim);
      for (const float y : {bed + 0.4f, ht - 0.05f})
        span(m, -fx, fx, y - 0.05f, y + 0.05f, hz - 0.04f, hz + 0.04f, k.trim);
      // The stakes rise 0.25 above the side walls, which marks the corners of the low bed.
      for (const float z : {fz0 + 0.1f, fz1 - 0.1f})
        for (const float side : {-1.0f, 1.0f})
          span(m, side * fx - 0.06f, side * fx + 0.06f, bed, top + 0.25f, z - 0.06f, z + 0.06f,
               k.paint);
      break;
    }
    case BodyStyle::kTimber: {
      // Bunks across the bed with a stake at each end, a low rail along each side and a ladder
      // headboard: the colliders keep the load on, the stakes are what one sees.
      m.box(floor.center, {floor.half.x * 0.85f, floor.half.y, floor.half.z}, k.chassis);
      const float stake_top = bed + 1.35f;
      // The spacing is a third of the run from 0.2 inside the rear end to 0.15 inside the front.
      // For a bed from -4 to 2 that is 5.65 / 3, about 1.88.
      for (float z = fz0 + 0.2f; z <= fz1 - 0.15f; z += (fz1 - fz0 - 0.35f) / 3.0f) {
        span(m, -fx - 0.08f, fx + 0.08f, bed - 0.02f, bed + 0.14f, z - 0.1f, z + 0.1f, k.paint);
        for (const float side : {-1.0f, 1.0f})
          m.prism({side * (fx + 0.02f), 0, z}, 1, bed, stake_top, 0.06f, 6, k.trim, k.trim);
      }
      for (const float side : {-1.0f, 1.0f})
        span(m, side * fx - 0.04f, side * fx + 0.04f, bed, bed + 0.18f, fz0, fz1, k.paint_dark);
      const float ht = head.center.y + head.half.y, hz = head.center.z;
      for (const float x : {-fx, fx})
        span(m, x - 0.06f, x + 0.06f, bed, ht + 0.2f, hz - 0.06f, hz + 0.06f, k.paint);
      // Rungs climb by 0.32 until they reach the top of the posts. A headboard 1.0 above the bed
      // gets them at 0.3, 0.62 and 0.94, since 1.26 would pass the posts' 1.2.
      for (float y = bed + 0.3f; y < ht + 0.2f; y += 0.32f)
        span(m, -fx, fx, y - 0.04f, y + 0.04f, hz - 0.04f, hz + 0.04f, k.trim);
      break;
    }
  }
}

void add_cab(MeshData& m, const vehicle::TruckSpec& s, const TruckLook& look, const Kit& k) {
  const std::vector<vehicle::BoxPart> p = vehicle::chassis_parts(s);
  const vehicle::BoxPart &frame = p[0], &cab = p[1];
  // The cab is drawn as wide as the frame; its collider gives the length and the floor height, and
  // cab_height gives the roof.
  const float w = frame.half.x, r = s.wheel_radius, tw = tyre_width(s);
  const float front = cab.center.z + cab.half.z, back = cab.center.z - cab.half.z;
  const float bottom = frame.center.y - frame.half.y, floor_y = cab.center.y - cab.half.y,
              roof = s.cab_height;
  // The sill, where glass begins, lies 42 percent of the way up from the cab's floor: with the
  // floor at 1.0 and the roof at 2.5 it is at 1.63.
  const float sill = floor_y + 0.42f * (roof - floor_y);
  const float a0 = s.axles[0].z;

  // The lower cab and the glasshouse over it, a little narrower.
  span(m, -w, w, floor_y, sill, back, front, k.paint);
  // The glasshouse is set in 0.06 at each side and 0.12 at the front. The roof slab above it
  // overhangs by 0.04 and 0.06, and all three share the flat back.
  span(m, -w + 0.06f, w - 0.06f, sill, roof - 0.1f, back, front - 0.12f, k.paint);
  span(m, -w + 0.02f, w - 0.02f, roof - 0.1f, roof, back, front - 0.06f, k.paint_dark,
       0x3f & ~0x08u);
  // The panes float 0.006 outside the paint; in the same plane the two would flicker against each
  // other. Their corners run counter-clockwise seen from outside, which is why the two side
  // windows list front and back in opposite order.
  const float gx = w - 0.06f, gz = front - 0.12f + 0.006f;
  m.quad({-gx + 0.08f, sill + 0.07f, gz}, {gx - 0.08f, sill + 0.07f, gz},
         {gx - 0.08f, roof - 0.2f, gz}, {-gx + 0.08f, roof - 0.2f, gz}, k.glass);
  // The window reaches back by 62 percent of the cab's length but stays 0.15 clear of its rear
  // edge. The limit takes over only in cabs shorter than about 0.71; one from 1 to 3 gets its rear
  // edge at 1.64.
  const float wz1 = front - 0.2f,
              wz0 = std::max(back + 0.15f, front - 0.12f - 0.62f * (front - back));
  m.quad({gx + 0.006f, sill + 0.1f, wz1}, {gx + 0.006f, sill + 0.1f, wz0},
         {gx + 0.006f, roof - 0.22f, wz0}, {gx + 0.006f, roof - 0.22f, wz1}, k.glass);
  m.quad({-gx - 0.006f, sill + 0.1f, wz0}, {-gx - 0.006f, sill + 0.1f, wz1},
         {-gx - 0.006f, roof - 0.22f, wz1}, {-gx - 0.006f, roof - 0.22f, wz0}, k.glass);
  m.quad({0.5f, sill + 0.15f, back - 0.006f}, {-0.5f, sill + 0.15f, back - 0.006f},
         {-0.5f, roof - 0.3f, back - 0.006f}, {0.5f, roof - 0.3f, back - 0.006f}, k.glass);
  span(m, -gx, gx, roof - 0.16f, roof - 0.1f, front - 0.14f, front + 0.06f,
       k.paint_dark);  // sun visor

  // The face: grille, lamps, the apron under it and the bumper.
  const float fz = front + 0.006f;
  m.quad({-w * 0.55f, floor_y + 0.06f, fz}, {w * 0.55f, floor_y + 0.06f, fz},
         {w * 0.55f, sill - 0.06f, fz}, {-w * 0.55f, sill - 0.06f, fz}, k.grille);
  // The apron ends 0.06 ahead of the front tyre. Where the wheel sits too far forward for that, it
  // keeps a depth of 0.05: with front 3.0, axle 2.6 and radius 0.5 the tyre would put it at 3.16,
  // so 2.95 is used.
  const float apron_back = std::min(front - 0.05f, a0 + r + 0.06f);
  span(m, -w, w, bottom + 0.2f, floor_y, apron_back, front, k.paint);
  span(m, -w - 0.03f, w + 0.03f, bottom, bottom + 0.3f, front - 0.05f, front + 0.14f, k.trim);
  for (const float side : {-1.0f, 1.0f}) {
    span(m, side * (w - 0.42f), side * (w - 0.1f), floor_y + 0.05f, floor_y + 0.24f, front,
         front + 0.04f, k.head);
    // The indicator wraps the corner, standing out 0.01 at the side and 0.03 at the front, so it
    // shows from both.
    span(m, side * (w - 0.08f), side * (w + 0.01f), floor_y + 0.05f, floor_y + 0.2f, front - 0.06f,
         front + 0.03f, k.amber);
    // Mirrors on arms, and the steps under the door behind the front wheel.
    span(m, side * w, side * (w + 0.2f), sill + 0.2f, sill + 0.24f, front - 0.25f, front - 0.21f,
         k.chassis);
    span(m, side * (w + 0.16f), side * (w + 0.24f), sill + 0.05f, sill + 0.45f, front - 0.28f,
         front - 0.18f, k.chassis);
    // The steps fill up to 0.5 between the wheel and the cab's back, and are left out when 0.2 or
    // less remains. With the axle at 2.0, radius 0.5 and the cab's back at 1.2 they would run from
    // 1.25 to 1.42, so none are drawn.
    const float step_front = a0 - r - 0.08f, step_back = std::max(back + 0.05f, step_front - 0.5f);
    if (step_front - step_back > 0.2f)
      span(m, side * (w - 0.3f), side * w, bottom + 0.15f, floor_y, step_back, step_front,
           k.chassis);
  }
  // The engine between the front wheels.
  span(m, -(s.track / 2 - tw / 2 - 0.08f), s.track / 2 - tw / 2 - 0.08f, bottom, floor_y, a0 - r,
       a0 + r, k.chassis, 0x3f & ~0x0cu);

  if (look.light_bar)
    for (int i = 0; i < 4; ++i) {
      // Lamp centres at -0.6, -0.2, 0.2 and 0.6; the spacing is fixed and does not follow the
      // cab's width.
      const float x = -0.6f + 0.4f * static_cast<float>(i);
      span(m, x - 0.14f, x + 0.14f, roof, roof + 0.14f, front - 0.3f, front - 0.22f, k.head);
    }
  if (look.deflector) {
    // Low at the front of the roof, rising towards its back, on a fairing over the roof.
    const float half = 0.4f * (front - back), mid = back + 0.45f * (front - back);
    // Tilted by 18 degrees, the panel's front edge drops by about 0.31 of its half length. Raising
    // the centre by 0.33 of it keeps that edge just above the roof. The locals half and mid hide
    // the helper functions of the same names within this block.
    m.box_pitched({0, roof + 0.04f + half * 0.33f, mid}, {w - 0.15f, 0.03f, half}, 18, k.paint);
    span(m, -w + 0.18f, w - 0.18f, roof, roof + 0.06f + half * 0.5f, mid - half * 0.95f,
         mid - half * 0.4f, k.paint_dark);
  }
  for (int i = 0; i < look.exhausts; ++i) {
    // The first stack stands on the +x side and the second on the -x side; a higher count would
    // only repeat the second.
    const float x = (i == 0 ? 1.0f : -1.0f) * (w - 0.18f);
    m.prism({x, 0, back - 0.13f}, 1, floor_y - 0.2f, roof + 0.45f, 0.075f, 8, k.trim, k.chassis);
  }
  if (look.fuel_tank && s.axle_count > 1) {
    // The tank lies between the first two axles, clear of both tyres by 0.12 and at most 1.1 long.
    // Axles at 2.0 and -1.5 with radius 0.5 give 0.28 to 1.38. The axle count is tested first
    // because the second axle is read here, and a gap of 0.45 or less gets no tank.
    const float z1 = a0 - r - 0.12f, z0 = std::max(s.axles[1].z + r + 0.12f, z1 - 1.1f);
    if (z1 - z0 > 0.45f)
      m.prism({w - 0.3f, bottom + 0.22f, 0}, 2, z0, z1, 0.24f, 10, k.trim, k.trim);
  }
}

void add_chassis(MeshData& m, const vehicle::TruckSpec& s, const Kit& k) {
  const std::vector<vehicle::BoxPart> p = vehicle::chassis_parts(s);
  const vehicle::BoxPart& frame = p[0];
  const float w = frame.half.x, r = s.wheel_radius, tw = tyre_width(s);
  const float bottom = frame.center.y - frame.half.y, top = frame.center.y + frame.half.y;
  const float z0 = frame.center.z - frame.half.z, z1 = frame.center.z + frame.half.z;
  // The centre line of each rail. It is 0.07 to either side, which leaves 0.05 to the tyre's inner
  // face: a track of 2.0 and tyres 0.35 wide put it at 0.705.
  const float rail = s.track / 2 - tw / 2 - 0.12f;
  for (const float side : {-1.0f, 1.0f})
    span(m, side * rail - 0.07f, side * rail + 0.07f, bottom + 0.05f, std::min(top, bottom + 0.32f),
         z0 + 0.1f, z1 - 0.25f, k.chassis);
  // Crossmembers leave out their two x faces (mask 0x3c), because the ends are buried in the
  // rails. Their undersides are built, unlike those of most boxes here.
  for (float z = z0 + 0.4f; z < z1 - 0.5f; z += 1.1f)
    span(m, -rail, rail, bottom + 0.1f, bottom + 0.26f, z - 0.06f, z + 0.06f, k.chassis, 0x3cu);
  // An axle between the wheels of each pair, at their hubs.
  for (int a = 0; a < s.axle_count; ++a)
    m.prism({0, r, s.axles[static_cast<std::size_t>(a)].z}, 0, -s.track / 2 + tw / 2,
            s.track / 2 - tw / 2, 0.07f, 6, k.chassis, k.chassis, false);
  // Mudguards over the wheels behind the cab, flaps behind the last ones.
  const float cab_back = p[1].center.z - p[1].half.z;
  for (int a = 0; a < s.axle_count; ++a) {
    const float az = s.axles[static_cast<std::size_t>(a)].z;
    // Axles ahead of the cab's back sit under the cab, where a mudguard would cut into it.
    if (az > cab_back) continue;
    for (const float side : {-1.0f, 1.0f})
      span(m, side * (s.track / 2 - tw * 0.62f), side * (s.track / 2 + tw * 0.62f), 2 * r + 0.07f,
           2 * r + 0.12f, az - r * 1.05f, az + r * 1.05f, k.chassis);
  }
  // Flaps behind the last wheels, where the frame reaches past them.
  const float last = s.axles[static_cast<std::size_t>(s.axle_count - 1)].z;
  // The flap needs 0.14 behind the tyre before the frame ends. With the last axle at -2.0 and
  // radius 0.5 the frame must reach further back than -2.64.
  if (last - r - 0.14f > z0)
    for (const float side : {-1.0f, 1.0f})
      span(m, side * (s.track / 2 - tw * 0.55f), side * (s.track / 2 + tw * 0.55f), 0.18f,
           0.2f + r * 1.2f, last - r - 0.14f, last - r - 0.11f, k.rubber);
  // The rear: an under-run bar with the lamps on it.
  span(m, -w, w, bottom, bottom + 0.2f, z0 - 0.08f, z0 + 0.04f, k.chassis);
  // The lamps straddle this plane just behind the bar: they stick out 0.03 beyond it and sink
  // slightly into the bar, so no gap shows. From the outside inwards come amber, tail and reverse.
  const float rz = z0 - 0.08f - 0.006f;
  for (const float side : {-1.0f, 1.0f}) {
    span(m, side * (w - 0.45f), side * (w - 0.15f), bottom + 0.03f, bottom + 0.17f, rz - 0.03f,
         rz + 0.02f, k.tail);
    span(m, side * (w - 0.13f), side * (w - 0.02f), bottom + 0.03f, bottom + 0.17f, rz - 0.03f,
         rz + 0.02f, k.amber);
    span(m, side * (w - 0.62f), side * (w - 0.5f), bottom + 0.05f, bottom + 0.15f, rz - 0.03f,
         rz + 0.02f, k.reverse);
  }
}

}  // namespace

const TruckLook& truck_look(int index) {
  assert(index >= 0 && index < vehicle::kTruckCount && "a truck of the table");
  // With assertions compiled out, an index outside the table gives the nearest row, so -1 yields
  // the first. The reference is to static data and stays valid.
  return kLooks[static_cast<std::size_t>(std::clamp(index, 0, vehicle::kTruckCount - 1))];
}

float tyre_width(const vehicle::TruckSpec& spec) {
  // The wheel mesh, rails, axles, mudguards and flaps all take their clearances from this one
  // ratio, so changing it moves them together. A radius of 0.5 gives 0.35.
  return spec.wheel_radius * 0.7f;
}

MeshData truck_body_mesh(const vehicle::TruckSpec& s, const TruckLook& look) {
  // Order among the three calls below does not affect their shapes: each only appends, and none
  // reads what another added.
  const Kit k = kit_for(s, look);
  MeshData m;
  add_chassis(m, s, k);
  add_cab(m, s, look, k);
  add_body(m, s, look, k);
  return m;
}

MeshData truck_wheel_mesh(const vehicle::TruckSpec& s) {
  MeshData m;
  const float r = s.wheel_radius, w = tyre_width(s);
  const Material tyre{rgba8(1, 1, 1), Tile::kTread};
  const Material face{rgba8(1, 1, 1), Tile::kRim};
  // Centred on the origin so that it can spin and steer about its hub. Both ends carry the rim, so
  // one mesh serves either side of the truck.
  m.prism({0, 0, 0}, 0, -w / 2, w / 2, r, 12, tyre, face);
  return m;
}

MeshData crate_mesh(bool marked) {
  MeshData m;
  // Half extents of 1 mean that scaling by a box's half size gives that box.
  m.box({0, 0, 0}, {1, 1, 1}, {rgba8(1, 1, 1), marked ? Tile::kCrateMarked : Tile::kCrate});
  return m;
}

}  // namespace render
