/*
 * Forwards each query, arguments unchanged, to the PhysicsWorld service of the current world, so
 * that callers need no world at hand and the answer depends on which world is current.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/objects/World.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine::Physics {

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit, const QueryFilter& filter) {
  return World::Current().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, filter);
}

std::vector<Collider*> CollidersInSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  return World::Current().Service<PhysicsWorld>().CollidersInSphere(center, radius, filter);
}

}  // namespace engine::Physics
