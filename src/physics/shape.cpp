/*
 * Builds Bullet shapes together with the data they point into. The factories fill a private, empty
 * Shape and return it by move; the Bullet objects sit behind unique_ptr, so their addresses
 * survive the move.
 */
#include "physics/shape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cassert>

#include "physics/bullet_math.h"

namespace physics {

// Defined here because destroying the unique_ptr needs the complete Bullet type, which the header
// only declares.
Shape::Shape(Shape&&) noexcept = default;
Shape& Shape::operator=(Shape&&) noexcept = default;
Shape::~Shape() {
  // The compound refers to its parts: let it go first.
  shape_.reset();
  parts_.clear();
}

Shape Shape::box(const engine::Vec3& half_extents) {
  assert(half_extents.x > 0 && half_extents.y > 0 && half_extents.z > 0 && "a box needs a size");
  Shape s;
  s.shape_ = std::make_unique<btBoxShape>(to_bt(half_extents));
  return s;
}

Shape Shape::compound(std::vector<Part> parts) {
  assert(!parts.empty() && "a compound needs parts");
  Shape s;
  auto c = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
  for (Part& p : parts) {
    // The child pointer must be taken before the move below empties p.shape.
    c->addChildShape(btTransform(to_bt(p.rotation.normalized()), to_bt(p.position)), p.shape.bt());
    s.parts_.push_back(std::move(p.shape));
  }
  s.shape_ = std::move(c);
  return s;
}

Shape Shape::heightfield(std::shared_ptr<const HeightGrid> grid) {
  assert(grid && "a heightfield needs its samples");
  Shape s;
  const float lo = grid->min_height();
  const float hi = grid->max_height();
  auto hf = std::make_unique<btHeightfieldTerrainShape>(grid->samples_x(), grid->samples_z(),
                                                        grid->data().data(), lo, hi, 1, false);
  // Bullet spaces samples one unit apart, so x and z are scaled by the cell size while heights
  // stay as they are.
  hf->setLocalScaling(btVector3(grid->cell(), 1.0f, grid->cell()));
  hf->buildAccelerator();
  // A grid starting at 0 with size 512 and heights from 0 to 40 gets the offset (256, 20, 256).
  s.offset_ = {grid->origin_x() + grid->size_x() * 0.5f, (lo + hi) * 0.5f,
               grid->origin_z() + grid->size_z() * 0.5f};
  s.shape_ = std::move(hf);
  s.grid_ = std::move(grid);
  return s;
}

}  // namespace physics
