#include "platform/engine/physics/Physics.h"

#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/objects/World.h"

namespace engine::Physics {

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
  return World::Current().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, filter);
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  return World::Current().Service<PhysicsWorld>().OverlapSphere(center, radius, filter);
}

}  // namespace engine::Physics
