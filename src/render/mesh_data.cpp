/*
 * Builds lit triangle meshes from simple solids by adding to one vertex list and one index list.
 * Each shape works out its corners and normals, passes them to vertex(), which applies the
 * material and returns the new index, and then pushes triangles made of those indices. Triangles
 * are wound so that cross(b - a, c - a) points out of the solid, in agreement with the stored
 * normals. Shapes only add to the end, so a caller can note the vertex count before building a
 * part and later adjust just that part, as box_pitched() does for itself and set_sway() does from
 * a given first vertex.
 */
#include "render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace render {
namespace {

using engine::Vec3;

constexpr float kPi = 3.14159265f;

// A zero-length vector becomes straight up, so a degenerate face still gets a usable normal
// instead of NaN.
Vec3 unit(const Vec3& v) {
  const float l = glm::length(v);
  return l > 0 ? v * (1.0f / l) : Vec3{0, 1, 0};
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// Channels are clamped to 0..1 and rounded to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and
// 1.7 gives 255.
Rgba8 rgba8(float r, float g, float b, float a) {
  const auto q = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {q(r), q(g), q(b), q(a)};
}

// Incoming indices count from the other mesh's first vertex, so they are shifted by the number
// held before the copy: with 4 vertices here, 0, 1, 2 become 4, 5, 6. The other mesh must not be
// this one, since its lists are read while these grow.
void MeshData::append(const MeshData& other) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

// Here u and v run from 0 to 1 across the material's tile and are mapped into that tile's
// rectangle. Clamping keeps them from reaching into a neighbouring tile, which also means a
// texture cannot repeat across a face.
std::uint32_t MeshData::vertex(const Vec3& p, const Vec3& n, float u, float v, const Material& m) {
  const UvRect r = tile_uv(m.tile);
  LitVertex out{};
  out.pos[0] = p.x;
  out.pos[1] = p.y;
  out.pos[2] = p.z;
  out.normal[0] = n.x;
  out.normal[1] = n.y;
  out.normal[2] = n.z;
  out.uv[0] = lerp(r.u0, r.u1, std::clamp(u, 0.0f, 1.0f));
  out.uv[1] = lerp(r.v0, r.v1, std::clamp(v, 0.0f, 1.0f));
  out.color = m.color;
  out.glow = m.glow;
  out.lamp = m.lamp;
  out.tinted = m.tinted ? 255 : 0;
  vertices.push_back(out);
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

// Corners go round the face, with a to b as the edge where v is 1. The normal comes from a, b and
// c alone, so d should lie in their plane. Mirroring swaps u from side to side and leaves the
// winding as it is.
void MeshData::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Material& m,
                    bool mirror) {
  const Vec3 n = unit(cross(b - a, c - a));
  const float u0 = mirror ? 1.0f : 0.0f, u1 = 1.0f - u0;
  const std::uint32_t i0 = vertex(a, n, u0, 1, m), i1 = vertex(b, n, u1, 1, m);
  const std::uint32_t i2 = vertex(c, n, u1, 0, m), i3 = vertex(d, n, u0, 0, m);
  for (std::uint32_t i : {i0, i1, i2, i0, i2, i3}) indices.push_back(i);
}

// `h` holds half sizes, so a box with h.x = 2 is 4 wide. The bits of `faces` choose the sides to
// build: 0x01 is +x, 0x02 -x, 0x04 +y, 0x08 -y, 0x10 +z and 0x20 -z.
void MeshData::box(const Vec3& c, const Vec3& h, const Material& m, unsigned faces) {
  // Corners by sign: x from bit 0, y bit 1, z bit 2.
  const auto k = [&](int sx, int sy, int sz) {
    return Vec3{c.x + static_cast<float>(sx) * h.x, c.y + static_cast<float>(sy) * h.y,
                c.z + static_cast<float>(sz) * h.z};
  };
  // Each face's corners in order round it, wound outwards; bottom edge first so the tile stands up.
  if (faces & 0x01) quad(k(1, -1, 1), k(1, -1, -1), k(1, 1, -1), k(1, 1, 1), m);
  if (faces & 0x02) quad(k(-1, -1, -1), k(-1, -1, 1), k(-1, 1, 1), k(-1, 1, -1), m);
  if (faces & 0x04) quad(k(-1, 1, 1), k(1, 1, 1), k(1, 1, -1), k(-1, 1, -1), m);
  if (faces & 0x08) quad(k(-1, -1, -1), k(1, -1, -1), k(1, -1, 1), k(-1, -1, 1), m);
  if (faces & 0x10) quad(k(-1, -1, 1), k(1, -1, 1), k(1, 1, 1), k(-1, 1, 1), m);
  if (faces & 0x20) quad(k(1, -1, -1), k(-1, -1, -1), k(-1, 1, -1), k(1, 1, -1), m);
}

// Builds the box round the origin, turns it about the x axis and only then moves it to `c`, so
// that it pitches about its own centre. A positive pitch in degrees lowers the +z end.
void MeshData::box_pitched(const Vec3& c, const Vec3& h, float pitch, const Material& m) {
  const std::size_t first = vertices.size();
  box({0, 0, 0}, h, m);
  const float a = pitch * engine::kDegToRad, cs = std::cos(a), sn = std::sin(a);
  for (std::size_t i = first; i < vertices.size(); ++i) {
    float* p = vertices[i].pos;
    float* n = vertices[i].normal;
    const float py = p[1] * cs - p[2] * sn, pz = p[1] * sn + p[2] * cs;
    // Normals take the same turn but not the move, as they are directions.
    const float ny = n[1] * cs - n[2] * sn, nz = n[1] * sn + n[2] * cs;
    p[0] += c.x;
    p[1] = py + c.y;
    p[2] = pz + c.z;
    n[1] = ny;
    n[2] = nz;
  }
}

// `a` and `b` are the two ends measured from `c` along the axis. `a` must be the lower, because
// both the side winding and the choice of cap normal rely on it.
void MeshData::prism(const Vec3& c, int axis, float a, float b, float radius, int sides,
                     const Material& side, const Material& cap, bool caps) {
  // Local frame: `axis` is the prism's length; (p, q) span its cross-section so that p x q = axis.
  const auto place = [&](float along, float p, float q) {
    switch (axis) {
      case 0:
        return Vec3{c.x + along, c.y + p, c.z + q};
      case 1:
        return Vec3{c.x + q, c.y + along, c.z + p};
      default:
        return Vec3{c.x + p, c.y + q, c.z + along};
    }
  };
  const auto dir = [&](float along, float p, float q) { return place(along, p, q) - c; };
  const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
  // Runs one step past the last side: the seam's vertices are doubled so that u can reach 1 there
  // instead of jumping back to 0. Four sides give 5 columns of 2 vertices, column i starting at
  // base + 2 * i.
  for (int i = 0; i <= sides; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sides);
    const float ang = 2 * kPi * t, p = std::cos(ang) * radius, q = std::sin(ang) * radius;
    const Vec3 n = unit(dir(0, p, q));
    vertex(place(a, p, q), n, t, 1, side);
    vertex(place(b, p, q), n, t, 0, side);
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
    const std::uint32_t k = base + 2 * i;
    // (a, i) -> (a, i+1) -> (b, i+1) runs round the axis from p towards q: outward for p x q =
    // axis.
    for (std::uint32_t j : {k, k + 2, k + 3, k, k + 3, k + 1}) indices.push_back(j);
  }
  if (!caps) return;
  // Caps get vertices of their own, since their normals point along the axis and not outwards as
  // the sides' do. Each is a fan round a centre vertex, and the near cap's order is reversed so
  // that it faces the other way.
  for (const float end : {a, b}) {
    const bool far = end == b;
    const Vec3 n = unit(dir(far ? 1.0f : -1.0f, 0, 0));
    const std::uint32_t centre = vertex(place(end, 0, 0), n, 0.5f, 0.5f, cap);
    const std::uint32_t ring = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < sides; ++i) {
      const float ang = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
      const float p = std::cos(ang), q = std::sin(ang);
      vertex(place(end, p * radius, q * radius), n, 0.5f + 0.5f * p, 0.5f + 0.5f * q, cap);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
      const std::uint32_t j = ring + i, k = ring + (i + 1) % static_cast<std::uint32_t>(sides);
      if (far)
        for (std::uint32_t v : {centre, j, k}) indices.push_back(v);
      else
        for (std::uint32_t v : {centre, k, j}) indices.push_back(v);
    }
  }
}

// Open underneath: only the sloping sides are built. `height` must not be zero, as the slope
// divides by it.
void MeshData::cone(const Vec3& base, float radius, float height, int sides, const Material& m) {
  const Vec3 apex = base + Vec3{0, height, 0};
  // The upward part of a side's normal against an outward part of 1: radius 1 and height 2 give
  // 0.5, so a flatter cone has normals that point further up.
  const float slope = radius / height;
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    const float am = (a0 + a1) / 2;
    const Vec3 p0 = base + Vec3{std::sin(a0) * radius, 0, std::cos(a0) * radius};
    const Vec3 p1 = base + Vec3{std::sin(a1) * radius, 0, std::cos(a1) * radius};
    const Vec3 n0 = unit({std::sin(a0), slope, std::cos(a0)});
    const Vec3 n1 = unit({std::sin(a1), slope, std::cos(a1)});
    const Vec3 nm = unit({std::sin(am), slope, std::cos(am)});
    const float u0 = static_cast<float>(i) / static_cast<float>(sides);
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
    const std::uint32_t a = vertex(p0, n0, u0, 1, m), b = vertex(p1, n1, u1, 1, m);
    // The tip is repeated for each side with the normal of that side's middle, as one shared
    // vertex could hold only a single direction.
    const std::uint32_t c = vertex(apex, nm, (u0 + u1) / 2, 0, m);
    for (std::uint32_t v : {a, b, c}) indices.push_back(v);
  }
}

// `base` is the lowest point, not the centre of the ring. The widest part lies `ring` above it and
// the peak `top` above that: ring 0.5 and top 1 put the peak 1.5 above the base.
void MeshData::dome(const Vec3& base, float radius, float ring, float top, int sides,
                    const Material& m) {
  const Vec3 low = base, high = base + Vec3{0, ring + top, 0};
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vec3 p0 = base + Vec3{std::sin(a0) * radius, ring, std::cos(a0) * radius};
    const Vec3 p1 = base + Vec3{std::sin(a1) * radius, ring, std::cos(a1) * radius};
    // Faceted, each face with its own normal: up from the ring to the top, down to the point below.
    for (const bool up : {true, false}) {
      const Vec3 apex = up ? high : low;
      Vec3 n = unit(cross(p1 - p0, apex - p0));
      // The lower faces hang from the same ring edge, so the cross product is turned round to
      // point outwards, and the indices below are swapped to match.
      if (!up) n = unit(cross(apex - p0, p1 - p0));
      const std::uint32_t a = vertex(p0, n, 0, 1, m), b = vertex(p1, n, 1, 1, m),
                          c = vertex(apex, n, 0.5f, 0, m);
      if (up)
        for (std::uint32_t k : {a, b, c}) indices.push_back(k);
      else
        for (std::uint32_t k : {a, c, b}) indices.push_back(k);
    }
  }
}

// `r` is the radius along each axis. The same seed gives the same shape, and `split` chooses
// between 32 triangles and the plain 8 of the octahedron.
void MeshData::blob(const Vec3& c, const Vec3& r, const Material& m, std::uint32_t seed,
                    bool split) {
  // An octahedron whose faces are each split in four, the new corners pushed out to the
  // ellipsoid and jittered a little so no two blobs look alike.
  static constexpr int kFaces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                       {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  const Vec3 corners[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
  // The jitter depends on the corner's direction only, so faces that share a corner share it.
  const auto jitter = [seed](const Vec3& u) {
    // The components of a unit vector become whole numbers from 4000 to 6000, so they are positive
    // before the cast and tiny rounding differences rarely change the hash. The result scales the
    // corner by 0.86 to 1.14.
    std::uint32_t h = seed * 2654435761u;
    for (const float v : {u.x, u.y, u.z})
      h = (h ^ static_cast<std::uint32_t>(std::lround(v * 1000.0f) + 5000)) * 16777619u;
    h ^= h >> 13;
    return 0.86f + 0.28f * static_cast<float>(h & 0xffff) / 65535.0f;
  };
  const auto out = [&](const Vec3& d) {
    const Vec3 u = unit(d);
    const float k = jitter(u);
    return Vec3{c.x + u.x * r.x * k, c.y + u.y * r.y * k, c.z + u.z * r.z * k};
  };
  for (const auto& f : kFaces) {
    const Vec3 a = corners[f[0]], b = corners[f[1]], d = corners[f[2]];
    // The sums need no halving, since out() normalises them. Adding in either order gives the same
    // point, so neighbouring faces meet along their shared edge without a gap.
    const Vec3 ab = out(a + b), bd = out(b + d), da = out(d + a);
    const Vec3 pa = out(a), pb = out(b), pd = out(d);
    const Vec3 tris[4][3] = {{pa, ab, da}, {ab, pb, bd}, {da, bd, pd}, {ab, bd, da}};
    const Vec3 whole[1][3] = {{pa, pb, pd}};
    for (const auto& t : split ? std::span<const Vec3[3]>(tris) : std::span<const Vec3[3]>(whole)) {
      // Faceted: each triangle its own normal, wound outwards from the centre.
      Vec3 n = unit(cross(t[1] - t[0], t[2] - t[0]));
      // Compares the normal with the direction from the blob's centre to the triangle's middle.
      // When they disagree, the normal is flipped and the index order below is swapped with it, so
      // the order of corners in kFaces does not matter.
      const bool inward = dot(n, (t[0] + t[1] + t[2]) * (1.0f / 3) - c) < 0;
      if (inward) n = -n;
      const std::uint32_t i0 = vertex(t[0], n, 0.1f, 0.1f, m);
      const std::uint32_t i1 = vertex(t[1], n, 0.9f, 0.2f, m);
      const std::uint32_t i2 = vertex(t[2], n, 0.5f, 0.9f, m);
      if (inward)
        for (std::uint32_t v : {i0, i2, i1}) indices.push_back(v);
      else
        for (std::uint32_t v : {i0, i1, i2}) indices.push_back(v);
    }
  }
}

// Affects the vertices from `first` to the end, so call it before adding parts that should keep
// their own sway. The weight grows with the square of the height above `ground`, keeping the foot
// nearly still: with height 2, a vertex 1 up gets 0.25 * 255, cut to 63. The floor of 0.01 avoids
// dividing by zero.
void MeshData::set_sway(std::size_t first, float ground, float height) {
  for (std::size_t i = first; i < vertices.size(); ++i) {
    const float t = std::clamp((vertices[i].pos[1] - ground) / std::max(height, 0.01f), 0.0f, 1.0f);
    vertices[i].sway = static_cast<std::uint8_t>(t * t * 255.0f);
  }
}

}  // namespace render
