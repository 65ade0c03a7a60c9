#include "render/mat4.h"

#include <cmath>

namespace render {

engine::Vec3 normalize(const engine::Vec3& v) {
  const float l = v.length();
  return l > 0 ? v * (1.0f / l) : engine::Vec3{0, 0, 0};
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

engine::Vec3 Mat4::transform_point(const engine::Vec3& p) const {
  const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  return w != 0 ? engine::Vec3{x / w, y / w, z / w} : engine::Vec3{x, y, z};
}

Mat4 Mat4::translation(const engine::Vec3& t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::scaling(const engine::Vec3& s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::rotation(const engine::Quat& q) {
  // The columns are the images of the axes, so the matrix agrees with Quat::rotate.
  Mat4 r;
  const engine::Vec3 axes[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  return r;
}

Mat4 Mat4::trs(const engine::Vec3& t, const engine::Quat& q, const engine::Vec3& s) {
  return translation(t) * rotation(q) * scaling(s);
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fov_y_degrees * engine::kDegToRad / 2);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  r.at(3, 3) = 0;
  return r;
}

Mat4 Mat4::look_at(const engine::Vec3& eye, const engine::Vec3& target, const engine::Vec3& up) {
  // Camera basis in the engine's frame: forward, right = up x forward (x right of z), true up.
  const engine::Vec3 f = normalize(target - eye);
  const engine::Vec3 s = normalize(cross(up, f));
  const engine::Vec3 u = cross(f, s);
  Mat4 r;
  const engine::Vec3 rows[3] = {s, u, -f};
  for (int i = 0; i < 3; ++i) {
    r.at(i, 0) = rows[i].x;
    r.at(i, 1) = rows[i].y;
    r.at(i, 2) = rows[i].z;
    r.at(i, 3) = -dot(rows[i], eye);
  }
  return r;
}

}  // namespace render
