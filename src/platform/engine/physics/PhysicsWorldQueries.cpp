// Queries: rays and overlap tests against what is built, after a flush of what changed.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {

// Both queries log bad arguments and return empty-handed, otherwise they flush pending changes and
// pass Bullet a callback. Its needsCollision applies the query filter to each candidate before any
// exact test. Bullet then reports a collision object and a child index, which ColliderAt turns
// into a slot in colliders, and so into the Collider handed to the caller.
constexpr float kMaxRayLength = 1.0e5f;

}  // namespace

// User index 2 holds the slot of the body an object belongs to, so ignoring a body also ignores
// the triggers it carries. Static colliders and triggers without a body hold -1 there, as does an
// unregistered body's slot_. Without the test for a negative slot, ignoring such a body would hide
// them all.
bool PhysicsWorld::Impl::Accepts(const btCollisionObject& object, const QueryFilter& filter) const {
  if (!filter.hitTriggers && !object.hasContactResponse()) return false;
  return !filter.ignoreBody || filter.ignoreBody->slot_ < 0 || object.getUserIndex2() != filter.ignoreBody->slot_;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
                           const QueryFilter& filter) {
  hit = {};
  const float length = glm::length(direction);
  // The negated comparisons also turn away NaN. A distance of zero or infinity passes.
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) {
    Log::Error("Physics::Raycast: the direction must not be zero and the distance must not be negative");
    return false;
  }
  Impl& p = *impl_;
  p.Flush();
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, const Impl& impl, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), impl(impl), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    // Bullet's closest-ray search reports a hit only when it is nearer than the last, so child
    // ends up belonging to the final hit object.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      // a compound reports which child it hit here
      child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const Impl& impl;
    const QueryFilter& filter;
    int child = -1;
  };
  // An infinite maxDistance becomes 1.0e5 here, which keeps the end point finite.
  const float distance = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / length * distance);
  Callback callback(from, to, p, filter);
  p.bullet.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  const int slot = p.ColliderAt(*callback.m_collisionObject, callback.child);
  if (slot < 0) return false;
  hit.collider = p.colliders[slot].collider;
  hit.point = FromBullet(callback.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(callback.m_hitNormalWorld));
  // The fraction runs along the capped ray: 0.25 of a distance of 50 gives 12.5.
  hit.distance = callback.m_closestHitFraction * distance;
  return true;
}

std::vector<Collider*> PhysicsWorld::CollidersInSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  std::vector<Collider*> found;
  if (!(radius > 0.0f)) {
    Log::Error("Physics::CollidersInSphere: the radius must be positive");
    return found;
  }
  Impl& p = *impl_;
  p.Flush();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    Callback(const Impl& impl, const QueryFilter& filter, const btCollisionObject& probe, std::vector<Collider*>& found)
        : impl(impl), filter(filter), probe(probe), found(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
      // Points with a positive distance are near but not touching, the same rule CollectOverlaps
      // uses.
      if (point.getDistance() > 0.0f) return 0.0f;
      // The probe may come as either side of the pair, so the collider and its child index are
      // taken from the other one.
      const bool probeFirst = a->getCollisionObject() == &probe;
      const int slot = impl.ColliderAt(*(probeFirst ? b : a)->getCollisionObject(), probeFirst ? indexB : indexA);
      if (slot < 0) return 0.0f;
      Collider* collider = impl.colliders[slot].collider;
      // One collider can yield several contact points but is listed once.
      if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
      return 0.0f;
    }
    const Impl& impl;
    const QueryFilter& filter;
    const btCollisionObject& probe;
    std::vector<Collider*>& found;
  };
  Callback callback(p, filter, probe, found);
  p.bullet.contactTest(&probe, callback);
  return found;
}

}  // namespace engine
