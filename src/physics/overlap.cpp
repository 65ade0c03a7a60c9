#include "physics/overlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cassert>
#include <cmath>

namespace physics {
namespace {

// Oriented boxes by the separating-axis theorem: the three face normals of each box and the nine
// cross products of their edges. On the cross products each |R| entry gets a little slack, so that
// near-parallel edges, whose cross product is almost zero, never make up a separating axis out of
// rounding.
bool boxes_overlap(const btTransform& ta, const btVector3& ea, const btTransform& tb,
                   const btVector3& eb) {
  constexpr btScalar kParallel = 1e-6f;
  const btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());
  const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * ta.getBasis();
  btScalar ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]);

  for (int i = 0; i < 3; ++i) {
    const btScalar rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
    if (std::fabs(t[i]) >= ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] += kParallel;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // Axis a_i x b_j.
      const btScalar ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      const btScalar rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool shapes_overlap(const btCollisionShape& a, const btTransform& pose_a, const btCollisionShape& b,
                    const btTransform& pose_b) {
  if (a.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto& c = static_cast<const btCompoundShape&>(a);
    for (int i = 0; i < c.getNumChildShapes(); ++i)
      if (shapes_overlap(*c.getChildShape(i), pose_a * c.getChildTransform(i), b, pose_b))
        return true;
    return false;
  }
  if (b.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) return shapes_overlap(b, pose_b, a, pose_a);
  if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    return boxes_overlap(pose_a, static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(),
                         pose_b, static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
  }
  assert(false && "overlap tests take boxes and compounds of boxes");
  return false;
}

void shape_bounds(const btCollisionShape& s, const btTransform& pose, btVector3& lo,
                  btVector3& hi) {
  s.getAabb(pose, lo, hi);
}

}  // namespace physics
