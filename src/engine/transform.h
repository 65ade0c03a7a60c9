#pragma once
// Position and rotation of an object, kept local to its parent; world values are composed on
// request and kept until this transform or one of its parents changes. Scale is not modelled:
// nothing in the game scales objects.
#include <cstdint>

#include "engine/math.h"

namespace engine {

class GameObject;

struct WorldPose {
  Vec3 position;
  Quat rotation;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 position() const { return pose().position; }
  void set_position(const Vec3& world);
  Quat rotation() const { return pose().rotation; }
  void set_rotation(const Quat& world);
  // World position and rotation together.
  WorldPose pose() const;
  // World Euler angles in degrees, each in [0, 360).
  Vec3 euler_angles() const { return rotation().to_euler(); }
  void set_euler_angles(const Vec3& degrees) { set_rotation(Quat::euler(degrees)); }

  const Vec3& local_position() const { return local_position_; }
  void set_local_position(const Vec3& p);
  const Quat& local_rotation() const { return local_rotation_; }
  void set_local_rotation(const Quat& q);

  // Turns about one of the object's own axes (`axis` in local coordinates).
  void rotate_local(const Vec3& axis, float degrees);

  Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
  Vec3 right() const { return rotation().rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  Vec3 transform_point(const Vec3& local) const {
    const WorldPose p = pose();
    return p.position + p.rotation.rotate(local);
  }

 private:
  const Transform* parent() const;
  // The local pose changed: note when, on the engine's clock of transform changes.
  void touched();
  // The kept world pose still holds: nothing on the way up changed since it was composed.
  bool world_fresh() const;

  GameObject& owner_;
  Vec3 local_position_;
  Quat local_rotation_;
  std::uint64_t changed_at_ = 0;
  mutable WorldPose world_;
  mutable std::uint64_t world_at_ = 0;  // 0: not composed yet
};

}  // namespace engine
