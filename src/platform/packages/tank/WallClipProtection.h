#pragma once
// Keeps a chase camera out of walls: the chase cameras on the same object ask it, after
// placing themselves, to pull them in front of anything between their target and them.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

namespace engine {
class PhysicsBody;
}

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class WallClipProtection : public engine::Behaviour {
 public:
  /// Gap kept between the camera and the wall, metres.
  float clipMargin = 0.3f;
  /// Never closer to the target than this.
  float minDistance = 1.0f;

  /// Where the camera may stand when it wants `wanted` while looking at `pivot`: `wanted`
  /// itself, or a point on the ray from `pivot` in front of the first solid collider that is
  /// not part of `ignore` (the followed vehicle).
  engine::Vec3 Protect(const engine::Vec3& pivot, const engine::Vec3& wanted,
                       const engine::PhysicsBody* ignore = nullptr) const;

  static void Describe(engine::TypeBuilder<WallClipProtection>& t);
};

}  // namespace packages
