#pragma once
// A raycast vehicle: wheels are rays with springs under the PhysicsBody of the same object,
// driving, braking and steering it. Forward is the object's +Z, up +Y; a positive steering
// angle turns right. The wheel list and suspension settings are read when the vehicle starts
// (enabled with its body simulated); the controls apply at once.
#include <memory>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;

struct WheelDefinition {
  /// Where the suspension is mounted, in the vehicle's local space.
  Vec3 connectionPoint{0.0f};
  float radius = 0.4f;
  float suspensionRestLength = 0.3f;
  bool steered = false;
  bool driven = false;
  static void Describe(RecordBuilder<WheelDefinition>& r);
};

/// Where a wheel is and how it is turned (steering and spin), for drawing it.
struct WheelPose {
  Vec3 position{0.0f};
  Quat rotation = IdentityRotation();
};

/// Everything the driver sets, to be applied in one go.
struct WheelControls {
  /// Newtons, shared by the driven wheels; negative drives backwards.
  float engineForce = 0.0f;
  /// Newtons, shared by all wheels. Wheels under engine force do not brake.
  float brakeForce = 0.0f;
  /// Degrees, applied to every steered wheel.
  float steeringDegrees = 0.0f;
  /// Locks the wheels that are not steered.
  bool handbrake = false;
  friend bool operator==(const WheelControls&, const WheelControls&) = default;
};

class WheelVehicle : public Behaviour {
 public:
  std::vector<WheelDefinition> wheels;
  /// Spring rate per unit of chassis mass.
  float suspensionStiffness = 20.0f;
  float suspensionDamping = 2.3f;
  float suspensionCompression = 4.4f;
  /// Tyre grip: the largest friction force as a multiple of the wheel's load.
  float frictionSlip = 2.5f;
  /// How much cornering forces roll the chassis (0 none, 1 fully).
  float rollInfluence = 0.1f;

  WheelVehicle();
  ~WheelVehicle() override;

  /// All controls at once: the wheels are worked out once instead of once per control.
  void SetControls(const WheelControls& controls);
  /// One control each, as in WheelControls.
  void SetEngineForce(float newtons);
  void SetBrakeForce(float newtons);
  void SetSteeringAngle(float degrees);
  void SetHandbrake(bool on);

  /// Speed in km/h, negative while moving backwards.
  float GetSpeedKmh() const;
  int WheelCount() const;
  /// World pose of a wheel; a bad index logs an error and gives the vehicle's own pose.
  WheelPose GetWheelPose(int index) const;
  bool IsWheelGrounded(int index) const;
  /// The chassis sleeps: the wheels stand as they were and cast no rays until it wakes.
  bool IsResting() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<WheelVehicle>& t);

 private:
  friend class PhysicsWorld;
  struct Parts;
  void Attach(btDiscreteDynamicsWorld& world, btRigidBody& chassis);
  void Detach();
  bool IsAttached() const { return parts_ != nullptr; }
  void ApplyControls();
  bool CheckIndex(int index) const;

  std::unique_ptr<Parts> parts_;
  WheelControls controls_;
};

}  // namespace engine
