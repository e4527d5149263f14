#pragma once
// The tank's chase camera (one per scene): behind its target along the heading of the
// current tank's turret, or the target's own heading when no tank is current.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/packages/camera/ChaseCamera.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class TankCamera : public engine::Behaviour {
 public:
  static inline engine::Ref<TankCamera> Instance;

  /// The followed tank.
  engine::Ref<engine::SceneObject> target;
  /// The part of the player's tank that the camera aims with (its turret side).
  engine::Ref<engine::SceneObject> currentTank;
  ChaseSettings chase{9.0f, 4.0f, 1.5f, 5.0f, 3.0f};

  void SetTarget(engine::SceneObject* tank);

  void OnCreate() override { Instance = this; }
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<TankCamera>& t);
};

}  // namespace packages
