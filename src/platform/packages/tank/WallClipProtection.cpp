/*
 * Casts a ray from the pivot towards the wanted camera position and shortens the distance when
 * something is hit.
 */
#include "platform/packages/tank/WallClipProtection.h"

#include <algorithm>

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Physics.h"

namespace packages {

engine::Vec3 WallClipProtection::Protect(const engine::Vec3& pivot, const engine::Vec3& wanted,
                                         const engine::PhysicsBody* ignore) const {
  const engine::Vec3 offset = wanted - pivot;
  const float distance = glm::length(offset);
  if (distance < 1e-4f) return wanted;
  const engine::Vec3 direction = offset / distance;
  engine::RayHit hit;
  // The ray runs clipMargin past the camera, so a wall just behind it counts too.
  if (!engine::Physics::Raycast(pivot, direction, distance + clipMargin, hit, {.ignoreBody = ignore})) return wanted;
  // With the defaults and 9 m wanted, a hit at 5 m allows 4.7 m and one at 0.8 m is raised to 1 m.
  // The inner min keeps a camera that wants less than minDistance from being pushed outwards.
  const float allowed = std::max(hit.distance - clipMargin, std::min(minDistance, distance));
  return allowed < distance ? pivot + direction * allowed : wanted;
}

void WallClipProtection::Describe(engine::TypeBuilder<WallClipProtection>& t) {
  t.Field("clipMargin", &WallClipProtection::clipMargin);
  t.Field("minDistance", &WallClipProtection::minDistance);
}
ENGINE_REGISTER_COMPONENT(WallClipProtection)

}  // namespace packages
