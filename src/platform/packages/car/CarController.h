#pragma once
// The car's driving controller, on the car's root object beside its PhysicsBody and
// WheelVehicle (the raycast wheels).
//
// Only the player's vehicle (CarSceneManager) with its engine running takes input: the
// "Vertical" axis and the throttle pedal of the active CarControls drive, "Horizontal"
// steers, Space and the brake pedal brake. A car whose engine is off keeps its handbrake on.
#include <optional>

#include "platform/engine/objects/SceneObject.h"
#include "platform/packages/car/WheelDrive.h"

namespace engine {
template <class T>
class TypeBuilder;
class PhysicsBody;
class WheelVehicle;
}  // namespace engine

namespace packages {

class CarController : public engine::Behaviour {
 public:
  DriveTuning tuning;
  /// The engine state: set by StartEngine, cleared by KillEngine.
  bool engineRunning = false;

  /// Starts the engine: the car takes input while it is the player's vehicle.
  void StartEngine();
  /// Stops the engine: no more input, engine force off, handbrake on.
  void KillEngine();
  /// Speed along the car's heading in km/h, never negative (reversing reads positive).
  float GetSpeed() const;

  void OnCreate() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  /// New tuning reaches a resting car's controls at once.
  void OnFieldSet() override { restingInput_.reset(); }
  static void Describe(engine::TypeBuilder<CarController>& t);

 private:
  bool TakesInput() const;

  float steering_ = 0.0f;  // share of full lock
  engine::ComponentLink<engine::WheelVehicle> wheels_;
  /// The input the car last took while at rest with its wheels settled: the same input again
  /// gives the same controls, so a parked car nobody drives costs nothing until it wakes.
  std::optional<DriveInput> restingInput_;
};

}  // namespace packages
