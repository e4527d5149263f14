#pragma once
// A camera rig that follows a target from behind (the on-foot camera and the helicopter's).
// The mouse X axis (or a finger drag fed into it) orbits the rig around the target; with no
// orbit input it swings back behind the target's heading.
#include "platform/packages/camera/ChaseCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class FollowCameraRig : public engine::Behaviour {
 public:
  /// The followed object (its transform).
  engine::Ref<engine::GameObject> target;
  ChaseSettings chase;
  /// Degrees per unit of "Mouse X".
  float orbitSpeed = 120.0f;
  /// Seconds without orbit input before the rig swings back behind the target.
  float recenterDelay = 1.5f;

  void SetTarget(engine::GameObject* followed) { target = followed; }
  /// Snaps to the place behind the target at once (after switching targets).
  void Snap();

  void OnEnable() override;
  void LateUpdate() override;
  static void Describe(engine::TypeBuilder<FollowCameraRig>& t);

 private:
  void Orbit(float deltaTime);
  void Follow(float deltaTime);
  float orbitDegrees_ = 0.0f;
  float sinceOrbit_ = 0.0f;
};

}  // namespace packages
