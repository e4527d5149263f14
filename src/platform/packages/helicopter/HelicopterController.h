#pragma once
// The helicopter's flight controller, on its root object beside the PhysicsBody.
//
// Only while enabled: lift holds the altitude against gravity, "Vertical" pitches forward
// and back (flying that way), "Horizontal" turns, Space and the up button climb, LeftShift
// and the down button descend. Disabled, it adds no force at all.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class HelicopterController : public engine::Behaviour {
 public:
  /// Metres per second at full climb or descent.
  float climbSpeed = 6.0f;
  /// Metres per second at full forward input.
  float forwardSpeed = 25.0f;
  /// Degrees per second at full turn input.
  float turnSpeed = 70.0f;
  /// Body tilt at full input, degrees (pitch forward, roll into turns).
  float maxTilt = 15.0f;
  /// How fast velocities approach the wanted ones (per second).
  float response = 2.0f;

  /// The altitude (world y) it holds without climb input: where the last climb ended.
  float HeldAltitude() const { return heldAltitude_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnPhysicsStep() override;
  static void Describe(engine::TypeBuilder<HelicopterController>& t);

 private:
  float ClimbInput() const;
  float heldAltitude_ = 0.0f;
  float yaw_ = 0.0f;
};

}  // namespace packages
