#pragma once
// Scene queries against the physics world of the current world: rays and sphere overlaps.
//
//   RayHit hit;
//   if (Physics::Raycast(origin, Vec3(0, -1, 0), 2.0f, hit, {.ignoreBody = body})) ...
//
// Queries see every enabled collider, including those added since the last physics step.
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/physics/Collider.h"

namespace engine {

class PhysicsBody;

/// What a ray hit: valid until the end of the frame (keep a Ref to hold on to the collider).
struct RayHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

/// Which colliders a query may report.
struct QueryFilter {
  /// Triggers are skipped unless this is set.
  bool hitTriggers = false;
  /// Colliders of this body are skipped (a character probing the ground from inside itself).
  const PhysicsBody* ignoreBody = nullptr;
};

namespace Physics {

/// Casts a ray from `origin` along `direction` (any length but zero) for at most `maxDistance`
/// and reports the nearest collider it meets. A zero direction or negative distance is an
/// error: one log line and no hit.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
             const QueryFilter& filter = {});

/// The colliders that overlap a sphere, each once.
std::vector<Collider*> CollidersInSphere(const Vec3& center, float radius, const QueryFilter& filter = {});

}  // namespace Physics

}  // namespace engine
