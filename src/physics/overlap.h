#pragma once
// Whether two collision shapes at given poses share volume: the test a trigger volume runs
// against the bodies near it, in place of a contact pass. Exact for boxes (a separating-axis
// test) and compounds of them, the shapes volumes and moving bodies are made of.
class btCollisionShape;
class btTransform;
class btVector3;

namespace physics {

// Touching faces do not overlap: a contact counts only once the shapes interpenetrate.
bool shapes_overlap(const btCollisionShape& a, const btTransform& pose_a, const btCollisionShape& b,
                    const btTransform& pose_b);

// World bounding box of a shape at a pose (with Bullet's collision margin, so never too small).
void shape_bounds(const btCollisionShape& s, const btTransform& pose, btVector3& lo, btVector3& hi);

}  // namespace physics
