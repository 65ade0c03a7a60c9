#pragma once
// A collision shape and everything it needs kept alive: a compound owns its parts, a heightfield
// shares its height samples (Bullet reads them in place for as long as the shape lives).
#include <memory>
#include <vector>

#include "engine/math.h"
#include "physics/height_grid.h"

class btCollisionShape;

namespace physics {

class Shape {
 public:
  struct Part;

  static Shape box(const engine::Vec3& half_extents);
  // Parts placed in the compound's frame; the compound's origin is its centre of mass.
  static Shape compound(std::vector<Part> parts);
  static Shape heightfield(std::shared_ptr<const HeightGrid> grid);

  Shape(Shape&&) noexcept;
  Shape& operator=(Shape&&) noexcept;
  ~Shape();

  btCollisionShape* bt() const { return shape_.get(); }
  // Where the shape's own origin sits in its object's frame. Bullet centres a heightfield on its
  // bounding box, so a grid whose first sample is at the object's origin is offset by half its
  // extent; a truck chassis puts its centre of mass above the object's ground-level origin.
  const engine::Vec3& offset() const { return offset_; }
  Shape with_offset(const engine::Vec3& o) && {
    offset_ = o;
    return std::move(*this);
  }
  const HeightGrid* grid() const { return grid_.get(); }

 private:
  Shape() = default;
  std::unique_ptr<btCollisionShape> shape_;
  std::vector<Shape> parts_;
  std::shared_ptr<const HeightGrid> grid_;
  engine::Vec3 offset_;
};

struct Shape::Part {
  Shape shape;
  engine::Vec3 position;
  engine::Quat rotation;
};

}  // namespace physics
