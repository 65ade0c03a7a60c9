/*
 * Computes the renderer's textures pixel by pixel from coordinates and constant seeds. An integer
 * hash feeds rand01, tiled_noise blends its values between lattice points, and fbm sums octaves of
 * that noise for the painters and the larger textures. A painter returns one float colour for one
 * pixel of its tile, and make_atlas walks the painter table and copies the results into the tile's
 * cell. The terrain, cloud and road builders fill their own images in the same way. Colours stay
 * unclamped floats until byte() stores them, so painters may overshoot 1.
 */
#include "render/atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace render {
namespace {

using Rgb = std::array<float, 3>;

// Unsigned arithmetic wraps modulo 2^32, so large products are well defined. The multiplications
// bind tighter than the xors; the shifts then carry high bits down into the low ones that rand01
// keeps.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Keeps the low 24 bits, which a float holds exactly, and divides by 2^24 - 1, so both 0 and 1 can
// be reached.
float rand01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return static_cast<float>(hash(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Value noise in [0, 1] that repeats every `period` lattice cells, so the textures tile.
float tiled_noise(float x, float y, int period, std::uint32_t seed) {
  // floor, not a cast, so that negative coordinates also land in the cell below them and tx, ty
  // stay fractions from 0 up.
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  // Smoothstep weights have zero slope at both ends, so neighbouring cells meet without a crease.
  // A quarter of the way across, 0.25 becomes 0.0625 * 2.5 = 0.156.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const auto at = [&](int i, int j) {
    const int p = std::max(period, 1);
    // C++'s % keeps the sign of the dividend, hence the second wrap: with p = 4, i = -1 gives 3
    // and i = 4 gives 0. That shared lattice value is what makes opposite edges match.
    return rand01(static_cast<std::uint32_t>(((i % p) + p) % p),
                  static_cast<std::uint32_t>(((j % p) + p) % p), seed);
  };
  const int i = static_cast<int>(fx), j = static_cast<int>(fy);
  const float a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Octaves of tiled noise over a square of `size` pixels, `cells` lattice cells at the first.
float fbm(float px, float py, int size, int cells, int octaves, std::uint32_t seed) {
  // norm adds up the same weights as sum, so the result stays in [0, 1] whatever the octave count.
  // It needs at least one octave, or the division is 0 by 0.
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // The cell count doubles per octave and is also passed as the period, so each octave repeats
    // after exactly `size` units of px. With size 64 and cells 4, the cells are 16, 8, 4 and 2
    // pixels wide over four octaves.
    const int c = cells << o;
    sum += amp * tiled_noise(px * static_cast<float>(c) / static_cast<float>(size),
                             py * static_cast<float>(c) / static_cast<float>(size), c,
                             seed + static_cast<std::uint32_t>(o) * 101u);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 gives 127.5 +
// 0.5 = 128.
std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Rgb mix(const Rgb& a, const Rgb& b, float t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
Rgb scale(const Rgb& a, float k) {
  return {a[0] * k, a[1] * k, a[2] * k};
}

using TilePainter = std::function<Rgb(float u, float v, int x, int y)>;

// Tile painters: u, v in [0, 1) across the tile, x, y its pixel.
Rgb paint_white(float, float, int, int) {
  return {1, 1, 1};
}

Rgb paint_crate(float u, float v, int x, int y, bool marked) {
  const Rgb wood{0.78f, 0.58f, 0.34f}, dark{0.45f, 0.30f, 0.16f};
  // Squeezing x and stretching y draws the noise out into streaks along the boards. The factor 4
  // on y makes the grain repeat every 16 rows, the height of one board.
  const float grain = fbm(static_cast<float>(x) * 0.25f, static_cast<float>(y) * 4.0f, 64, 2, 3, 7);
  Rgb c = scale(wood, 0.82f + 0.3f * grain);
  const float plank = std::fmod(v * 4.0f, 1.0f);
  if (plank < 0.06f) c = scale(c, 0.55f);  // the gaps between the boards
  // Distance to the nearest side of the tile. Below 0.11 is the frame, seven pixels wide, and
  // below 0.02 is its outermost pixel, darkened as an outline.
  const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
  const bool frame = edge < 0.11f;
  const bool brace = std::fabs(u - v) < 0.07f;
  // Replaces the colour instead of scaling it, so the gaps between boards do not show through the
  // frame and the diagonal brace. It must therefore come after the gap step.
  if (frame || brace) c = scale(mix(wood, dark, 0.35f), 0.85f + 0.25f * grain);
  if (frame && edge < 0.02f) c = scale(c, 0.6f);
  if (marked && !frame) {
    // A stencilled arrow: this side up.
    const float cx = std::fabs(u - 0.5f);
    const bool shaft = cx < 0.05f && v > 0.35f && v < 0.7f;
    const bool head = v > 0.22f && v < 0.38f && cx < (0.38f - v) * 1.3f + 0.001f;
    if (shaft || head) c = {0.12f, 0.10f, 0.09f};
  }
  return c;
}

Rgb paint_checker(float u, float v, int, int) {
  // Eight cells a side, 8 pixels each. u and v stay below 1, so the indices run 0 to 7 and the
  // cell at the origin is white.
  const bool black = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 1;
  return black ? Rgb{0.06f, 0.06f, 0.07f} : Rgb{0.97f, 0.97f, 0.97f};
}

Rgb paint_tread(float u, float v, int x, int y) {
  // Blocks of rubber with grooves across and one round the middle.
  const float n = fbm(static_cast<float>(x), static_cast<float>(y), 64, 8, 2, 11);
  float k = 0.30f + 0.08f * n;
  // Twelve blocks along u; the half with v above 0.5 is shifted by half a block, so the grooves on
  // the two sides are staggered.
  const float across = std::fmod(u * 12.0f + (v > 0.5f ? 0.5f : 0.0f), 1.0f);
  if (across < 0.25f || std::fabs(v - 0.5f) < 0.05f) k *= 0.45f;
  return {k, k, k * 1.05f};
}

Rgb paint_rim(float u, float v, int, int) {
  // A wheel seen face on: the tyre's wall, a steel rim, its holes, the hub and its nuts.
  const float dx = u - 0.5f, dy = v - 0.5f;
  // Doubled so that r is 1 where the circle touches the tile's sides; the corners reach about
  // 1.41. The tests below run from the outside in, and each relies on the earlier ones having
  // returned.
  const float r = std::sqrt(dx * dx + dy * dy) * 2;
  const float a = std::atan2(dy, dx);
  if (r > 0.92f) return {0.13f, 0.13f, 0.14f};
  if (r > 0.68f) return {0.18f, 0.18f, 0.19f};
  if (r > 0.62f) return {0.55f, 0.56f, 0.58f};
  // cos(6a) peaks six times round the circle, and the threshold keeps the part about each peak,
  // giving six holes.
  const float holes = std::cos(a * 6.0f);
  if (r > 0.38f && r < 0.55f && holes > 0.55f) return {0.10f, 0.10f, 0.11f};
  if (r < 0.22f) {
    // Five nuts, each filling 22% of its fifth of a turn. atan2 goes down to -pi, which makes the
    // scaled angle -2.5, so 5 is added to keep fmod's result from going negative.
    const bool nut = std::fmod(a / 6.2831853f * 5.0f + 5.0f, 1.0f) < 0.22f && r > 0.12f;
    return nut ? Rgb{0.92f, 0.92f, 0.90f} : Rgb{0.70f, 0.71f, 0.73f};
  }
  return scale(Rgb{0.80f, 0.80f, 0.82f}, 0.9f + 0.15f * r);
}

Rgb paint_bark(float, float, int x, int y) {
  // The reverse of the crate's grain: x is squeezed tight and y drawn out, so the streaks run
  // along v.
  const float n = fbm(static_cast<float>(x) * 6.0f, static_cast<float>(y) * 0.5f, 64, 2, 3, 21);
  const float k = 0.55f + 0.6f * n;
  return {k, k, k};
}

Rgb paint_noise(int x, int y, std::uint32_t seed, float contrast) {
  const float n = fbm(static_cast<float>(x), static_cast<float>(y), 64, 4, 4, seed);
  // Centred on 1 where the noise is 0.5. A contrast of 0.8 spans 0.6 to 1.4, and byte() cuts off
  // what lies above 1.
  const float k = 1.0f - contrast * 0.5f + contrast * n;
  return {k, k, k};
}

Rgb paint_rock(float, float, int x, int y) {
  Rgb c = paint_noise(x, y, 31, 0.7f);
  // Distance of the noise from its middle value. Small distances trace the contour where it
  // crosses 0.5, which gives thin winding lines instead of spots.
  const float ridge =
      std::fabs(fbm(static_cast<float>(x), static_cast<float>(y), 64, 3, 3, 37) - 0.5f);
  if (ridge < 0.03f) c = scale(c, 0.6f);  // cracks
  return c;
}

Rgb paint_grille(float u, float v, int, int) {
  const bool slat = std::fmod(v * 7.0f, 1.0f) < 0.55f && u > 0.06f && u < 0.94f;
  return slat ? Rgb{0.10f, 0.10f, 0.11f} : Rgb{0.62f, 0.63f, 0.66f};
}

Rgb paint_chevron(float u, float v, int, int) {
  // Black arrows pointing right on yellow, the sign for a bend.
  const float w = std::fmod(u * 2.0f - std::fabs(v - 0.5f) * 1.6f + 2.0f, 1.0f);
  const bool border = u < 0.04f || u > 0.96f || v < 0.06f || v > 0.94f;
  if (border) return {0.08f, 0.08f, 0.08f};
  return w < 0.42f ? Rgb{0.08f, 0.08f, 0.08f} : Rgb{0.98f, 0.80f, 0.10f};
}

Rgb paint_planks(float, float v, int x, int y) {
  // The factor 3 on y makes the grain repeat once per board, as the gaps below divide v into
  // three.
  const float grain = fbm(static_cast<float>(x) * 0.3f, static_cast<float>(y) * 3.0f, 64, 2, 3, 41);
  Rgb c = scale(Rgb{0.85f, 0.85f, 0.85f}, 0.75f + 0.35f * grain);
  if (std::fmod(v * 3.0f, 1.0f) < 0.07f) c = scale(c, 0.6f);
  return c;
}

Rgb paint_metal(float, float v, int x, int y) {
  const float n = rand01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 51);
  // One whole sine wave over v, so the shading meets itself at the tile's ends. The peak is 0.98,
  // and the blue factor of 1.02 still leaves it just under 1.
  float k = 0.80f + 0.08f * n + 0.1f * std::sin(v * 6.2831853f);
  return {k, k, k * 1.02f};
}

Rgb paint_window(float u, float v, int, int) {
  // Dark glass with the sky's light across its top and a streak of reflection.
  Rgb c = mix(Rgb{0.55f, 0.70f, 0.82f}, Rgb{0.10f, 0.14f, 0.20f}, std::clamp(v * 1.3f, 0.0f, 1.0f));
  if (std::fabs(u + v * 0.6f - 0.55f) < 0.06f) c = mix(c, Rgb{0.9f, 0.95f, 1.0f}, 0.5f);
  return c;
}

Rgb paint_stripes(float u, float v, int, int) {
  // The bands follow u + v with a period of 0.5. A step of one tile is two whole periods, so the
  // stripes continue unbroken across a repeat.
  return std::fmod(u + v + 4.0f, 0.5f) < 0.25f ? Rgb{0.85f, 0.10f, 0.08f}
                                               : Rgb{0.97f, 0.97f, 0.97f};
}

Rgb paint_lamp(float u, float v, int, int) {
  const float dx = u - 0.5f, dy = v - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy) * 2;
  const float k = 1.0f - 0.35f * std::clamp(r, 0.0f, 1.0f);
  return {k, k, k};
}

// Indexed by the Tile value, so the entries must stay in the enum's order; a new tile needs its
// painter at the same position. The table is built once, on the first call.
const std::array<TilePainter, kTileCount>& painters() {
  static const std::array<TilePainter, kTileCount> kPainters = {{
      paint_white,
      [](float u, float v, int x, int y) { return paint_crate(u, v, x, y, false); },
      [](float u, float v, int x, int y) { return paint_crate(u, v, x, y, true); },
      paint_checker,
      paint_tread,
      paint_rim,
      paint_bark,
      [](float, float, int x, int y) { return paint_noise(x, y, 27, 0.8f); },
      paint_rock,
      paint_grille,
      paint_chevron,
      paint_planks,
      paint_metal,
      paint_window,
      paint_stripes,
      paint_lamp,
  }};
  return kPainters;
}

}  // namespace

// Does no bounds check: x and y must lie inside the image. They are widened before multiplying, so
// the offset is computed in size_t.
std::array<std::uint8_t, 4> Texels::at(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Uses the same column and row rule as make_atlas, and the two must change together. kLeaves is 7,
// so column 3, row 1: the cell starts at u 0.75, v 0.25, and the inset is 0.5 / 256.
UvRect tile_uv(Tile t) {
  const int i = static_cast<int>(t);
  const float size = 1.0f / kAtlasTiles, pad = 0.5f / (kAtlasTiles * kTilePixels);
  const float u = static_cast<float>(i % kAtlasTiles) * size;
  const float v = static_cast<float>(i / kAtlasTiles) * size;
  return {u + pad, v + pad, u + size - pad, v + size - pad};
}

Texels make_atlas() {
  Texels t;
  t.width = t.height = kAtlasTiles * kTilePixels;
  // Filling with 255 makes the atlas opaque; the loop below writes just the three colour bytes.
  t.rgba.assign(static_cast<std::size_t>(t.width * t.height) * 4, 255);
  for (int i = 0; i < kTileCount; ++i) {
    const int ox = (i % kAtlasTiles) * kTilePixels, oy = (i / kAtlasTiles) * kTilePixels;
    for (int y = 0; y < kTilePixels; ++y)
      for (int x = 0; x < kTilePixels; ++x) {
        // Samples at pixel centres, so u and v run from 0.5/64 to 63.5/64 and never reach 0 or 1.
        // Painters that turn them into cell indices depend on this.
        const float u = (static_cast<float>(x) + 0.5f) / kTilePixels;
        const float v = (static_cast<float>(y) + 0.5f) / kTilePixels;
        const Rgb c = painters()[static_cast<std::size_t>(i)](u, v, x, y);
        const std::size_t at =
            (static_cast<std::size_t>(oy + y) * static_cast<std::size_t>(t.width) +
             static_cast<std::size_t>(ox + x)) *
            4;
        t.rgba[at] = byte(c[0]);
        t.rgba[at + 1] = byte(c[1]);
        t.rgba[at + 2] = byte(c[2]);
      }
  }
  return t;
}

Texels make_terrain_detail() {
  constexpr int kSize = 256;
  Texels t;
  t.width = t.height = kSize;
  t.rgba.resize(static_cast<std::size_t>(kSize * kSize) * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Grass: tufts and fine speckle, the same every way so no streaks show.
      const float fine = fbm(fx, fy, kSize, 32, 2, 101);
      const float tufts = fbm(fx, fy, kSize, 8, 3, 103);
      const float grass = 0.5f + 0.5f * (fine - 0.5f) + 0.5f * (tufts - 0.5f);
      // Dirt: a mottled ground with pebbles.
      const float mottle = fbm(fx, fy, kSize, 6, 4, 107);
      // Integer division gives a block of 3 x 3 pixels the same random value, which makes a
      // pebble. About 7% of the blocks are lightened and 5% darkened.
      const float pebble =
          rand01(static_cast<std::uint32_t>(x / 3), static_cast<std::uint32_t>(y / 3), 109);
      const float dirt = 0.5f + 0.6f * (mottle - 0.5f) + (pebble > 0.93f ? 0.18f : 0.0f) -
                         (pebble < 0.05f ? 0.15f : 0.0f);
      // Rock: blotches of lighter and darker stone with a few cracks.
      const float blotch = fbm(fx, fy, kSize, 6, 4, 113);
      const float crack = std::fabs(fbm(fx, fy, kSize, 8, 3, 127) - 0.5f) < 0.018f ? -0.18f : 0.0f;
      const float rock =
          0.5f + 0.5f * (blotch - 0.5f) + 0.3f * (fbm(fx, fy, kSize, 32, 2, 131) - 0.5f) + crack;
      // Snow: soft drifts, low contrast.
      const float snow = 0.5f + 0.25f * (fbm(fx, fy, kSize, 4, 3, 137) - 0.5f);
      const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
      t.rgba[i] = byte(grass);
      t.rgba[i + 1] = byte(dirt);
      t.rgba[i + 2] = byte(rock);
      // Alpha holds the snow pattern here, not opacity, so this texture must not be blended or
      // premultiplied by it.
      t.rgba[i + 3] = byte(snow);
    }
  return t;
}

Texels make_cloud_texture() {
  constexpr int kSize = 128;
  Texels t;
  t.width = t.height = kSize;
  t.rgba.resize(static_cast<std::size_t>(kSize * kSize) * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float n = fbm(static_cast<float>(x), static_cast<float>(y), kSize, 4, 5, 301);
      // Noise up to 0.48 becomes clear sky and from about 0.79 full cloud; in between it rises
      // steeply, 0.6 giving 0.38.
      const float cloud = std::clamp((n - 0.48f) * 3.2f, 0.0f, 1.0f);
      const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
      t.rgba[i] = t.rgba[i + 1] = t.rgba[i + 2] = byte(cloud);
      t.rgba[i + 3] = 255;
    }
  return t;
}

Texels make_road_texture() {
  constexpr int kWide = 128, kLong = 256;
  const RoadPaint& p = kRoadPaint;
  Texels t;
  t.width = kWide;
  t.height = kLong;
  t.rgba.resize(static_cast<std::size_t>(kWide * kLong) * 4);
  for (int y = 0; y < kLong; ++y)
    for (int x = 0; x < kWide; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kWide,
                  v = (static_cast<float>(y) + 0.5f) / kLong;
      const float fine = rand01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 201);
      // The noise period is the width, 128 pixels, so it fits twice into the length of 256 and the
      // texture still repeats along the road.
      const float patch = fbm(static_cast<float>(x), static_cast<float>(y), kWide, 4, 3, 203);
      // Distance to the nearer side, so one set of tests paints both halves. The default verge of
      // 0.09 covers 12 of the 128 pixels on each side.
      const float side = std::min(u, 1 - u);
      Rgb c;
      if (side < p.verge) {
        // Gravel: warm grey stones of two sizes.
        const float stone =
            rand01(static_cast<std::uint32_t>(x / 2), static_cast<std::uint32_t>(y / 2), 205);
        c = scale(Rgb{0.56f, 0.51f, 0.44f}, 0.75f + 0.35f * stone + 0.1f * fine);
      } else {
        // Asphalt: dark grey, speckled, a little darker where the wheels run.
        const float lane = std::fabs(std::fmod(u * 4.0f, 1.0f) - 0.5f);
        const float worn = lane < 0.12f ? 0.93f : 1.0f;
        const float k = (0.34f + 0.06f * fine + 0.05f * patch) * worn;
        c = {k, k, k * 1.03f};
        // The 0.008 leaves a pixel of asphalt between gravel and paint; the line itself covers
        // three pixels.
        const bool edge_line = side < p.verge + p.edge_line && side > p.verge + 0.008f;
        // The dash fills the first p.dash of the texture's length and bare asphalt the rest, so
        // repeating the texture along the road makes the dashed line.
        const bool centre = std::fabs(u - 0.5f) < p.centre_half && v < p.dash;
        if (edge_line || centre) c = scale(Rgb{0.93f, 0.93f, 0.90f}, 0.92f + 0.08f * fine);
      }
      const std::size_t i = (static_cast<std::size_t>(y) * kWide + static_cast<std::size_t>(x)) * 4;
      t.rgba[i] = byte(c[0]);
      t.rgba[i + 1] = byte(c[1]);
      t.rgba[i + 2] = byte(c[2]);
      t.rgba[i + 3] = 255;
    }
  return t;
}

}  // namespace render
