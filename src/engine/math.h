#pragma once
// Small vector and quaternion types for transforms. Angles in the public API are degrees; the
// Euler convention is the engine's: rotate about z, then x, then y.
#include <cmath>

namespace engine {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

constexpr float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The single-precision degree factor the game's level tables were authored against.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat axis_angle(const Vec3& axis, float degrees);
  // Rotation about z, then x, then y (all about fixed world axes), angles in degrees.
  static Quat euler(const Vec3& degrees);
  // Inverse of euler(): each angle in [0, 360).
  Vec3 to_euler() const;

  Quat operator*(const Quat& o) const;
  Vec3 rotate(const Vec3& v) const;
  Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
};

}  // namespace engine
