#pragma once
// A camera rig that follows a target from behind (the on-foot camera and the helicopter's).
// The mouse X axis (or a finger drag fed into it) orbits the rig around the target; with no
// orbit input it swings back behind the target's heading.
//
// With `freeHeading` (on foot, where the officer walks relative to the view) the rig keeps a
// heading of its own that the mouse turns, and swings after the target only while it walks
// roughly away from the view: a sideways step strafes and a step back walks towards the
// camera, instead of turning the view and so the walking direction in circles.
#include <optional>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/packages/camera/ChaseCamera.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class FollowCameraRig : public engine::Behaviour {
 public:
  /// The followed object (its transform).
  engine::Ref<engine::SceneObject> target;
  ChaseSettings chase;
  /// Degrees per unit of "Mouse X".
  float orbitSpeed = 120.0f;
  /// Seconds without orbit input before the rig swings back behind the target.
  float recenterDelay = 1.5f;
  bool freeHeading = false;
  /// With `freeHeading`: the view follows the direction the target walks only when that lies
  /// within this many degrees of its own heading, turning at most `followTurnSpeed` degrees a second.
  float followCone = 60.0f;
  float followTurnSpeed = 60.0f;

  void SetTarget(engine::SceneObject* followed) { target = followed; }
  /// With `freeHeading`: turns the rig's own heading by `degrees` (right positive).
  void Turn(float degrees);
  /// Snaps to the place behind the target at once (after switching targets).
  void Snap();
  /// The level direction the rig settles to look along (with `freeHeading`, its own heading;
  /// the camera itself lags behind it while it moves), or nullopt without a target.
  std::optional<engine::Vec3> ViewDirection() const;

  void OnEnable() override;
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<FollowCameraRig>& t);

 private:
  void Orbit(float frameSeconds);
  void Follow(float frameSeconds);
  /// The target's yaw in degrees, and the way the view looks (free heading only).
  float TargetYaw() const;
  engine::Vec3 Heading(const engine::SceneObject& followed) const;
  ChaseOrbit orbit_;
  float orbitDegrees_ = 0.0f;
  float headingDegrees_ = 0.0f;
  float walkingAhead_ = 0.0f;
};

}  // namespace packages
