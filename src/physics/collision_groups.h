#pragma once
// Which kinds of objects meet. Terrain and other static colliders only meet moving bodies; trigger
// volumes only sense moving bodies, so a finish zone lying on the ground costs no terrain tests and
// wheel rays (which ask for static and moving bodies only) never stop on a trigger.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace physics {

enum CollisionGroup : int {
  kGroupDynamic = btBroadphaseProxy::DefaultFilter,
  kGroupStatic = btBroadphaseProxy::StaticFilter,
  kGroupTrigger = btBroadphaseProxy::SensorTrigger,
};

inline constexpr int kMaskStatic = kGroupDynamic;
inline constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupTrigger;
inline constexpr int kMaskTrigger = kGroupDynamic;
// What a ray that stands for a wheel or a ground probe may hit.
inline constexpr int kMaskSolid = kGroupDynamic | kGroupStatic;

}  // namespace physics
