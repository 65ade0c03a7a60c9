#pragma once
// The engine's vectors and quaternions are glm's. Angles in the engine's API are degrees, and its
// Euler convention is its own (rotate about z, then x, then y, all about fixed world axes), which
// is what the few named operations of Quat keep.
//
// Every source is built with GLM_FORCE_CTOR_INIT and GLM_FORCE_XYZW_ONLY (tg_engine's compile
// definitions), so a default Vec3 is zero and a default Quat the identity, as the game assumes.
// glm's `v.length()` is the number of components: the Euclidean length is `length(v)`.
#if !defined(GLM_FORCE_CTOR_INIT) || !defined(GLM_FORCE_XYZW_ONLY)
#error "glm is configured by tg_engine's compile definitions: link tg_engine"
#endif
#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

using Vec3 = glm::vec3;
using glm::cross;
using glm::dot;
using glm::length;

// The single-precision degree factor the game's level tables were authored against.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// glm's quaternion, built from its components in the order they are stored, {x, y, z, w} (glm's
// own constructor takes w first).
struct Quat : glm::quat {
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : glm::quat(w_, x_, y_, z_) {}
  constexpr Quat(const glm::quat& q) : glm::quat(q) {}  // NOLINT: implicit, from glm's results

  // `axis` need not be of unit length; a zero axis gives the identity.
  static Quat axis_angle(const Vec3& axis, float degrees);
  // Rotation about z, then x, then y (all about fixed world axes), angles in degrees.
  static Quat euler(const Vec3& degrees);
  // Inverse of euler(): each angle in [0, 360).
  Vec3 to_euler() const;

  Quat operator*(const Quat& o) const;
  Vec3 rotate(const Vec3& v) const;
  Quat conjugate() const { return glm::conjugate(glm::quat(*this)); }
  // Unit length; the identity for a zero or non-finite quaternion, where glm's normalize would
  // hand on the NaN.
  Quat normalized() const;
};

}  // namespace engine
